#include "exchange/importreport.h"

#include <gtest/gtest.h>

TEST(ImportReportTest, NamesEveryLeftOutKindOnceWithItsCountInTheOrderMet) {
  ImportReport report;
  EXPECT_TRUE(report.Empty());
  EXPECT_EQ(report.Text(), "");
  report.Skip("Bemaßung", "Bemaßungen", 5);
  report.Skip("Bild", "Bilder");
  report.Skip("Bemaßung", "Bemaßungen", 7);
  report.Skip("Volumenkörper", "Volumenkörper", 0);  // nothing left out: not named
  EXPECT_EQ(report.Count("Bemaßung"), 12);
  EXPECT_EQ(report.Count("Volumenkörper"), 0);
  EXPECT_EQ(report.Text(), "Nicht übernommen: 12 Bemaßungen, 1 Bild.");
  report.Clear();
  EXPECT_TRUE(report.Empty());
}

// An element the user looks for by its name is named with its kind, once,
// with how often it came where more than once; kinds and names keep the
// order they first came in.
TEST(ImportReportTest, NamesEachNamedElementOnceWithHowOftenItCame) {
  ImportReport report;
  report.SkipNamed("externe Referenz", "Grundriss_EG.dwg");
  report.Skip("Bild", "Bilder");
  report.SkipNamed("externe Referenz", "Schnitt.dwg");
  report.SkipNamed("externe Referenz", "Grundriss_EG.dwg");
  EXPECT_EQ(report.Text(),
            "Nicht übernommen: externe Referenz Grundriss_EG.dwg (2-mal), 1 Bild, externe Referenz Schnitt.dwg.");
}
