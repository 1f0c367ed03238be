// The program's string table: fixed texts by numeric id, compiled in from
// resources/strings.tsv (one line per text: the id, a tab, the text).
#pragma once
#include <string>

// The text of the given id; an id the table lacks gives "".
std::string LoadStringById(int id);
