# Embeds resources/strings.tsv (lines of id, a tab, the text) whole as one
# raw string literal; the program parses it when the texts are loaded.
file(READ "${IN}" content)
file(WRITE "${OUT}.tmp" "// Generated from resources/strings.tsv; do not edit.\nextern const char kStringTableSource[];\nconst char kStringTableSource[] = R\"KLVSTRTAB(${content})KLVSTRTAB\";\n")
configure_file("${OUT}.tmp" "${OUT}" COPYONLY)
