// The bill of materials of a drawing of symbol groups of 500 kinds, each
// group holding one line: 10,000 groups (the goal: under 100 ms) and 100,000
// groups (ten times the work should take about ten times as long: one pass
// over the table with a hash lookup per group, never groups x rows). The
// mask source reads each kind's information file once; its files lie in a
// temporary information folder, half of the kinds on the mask.
//
//   kelvora_bench --benchmark_filter=BillOfMaterials
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "files/billofmaterials.h"
#include "files/symbolinfo.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/folders.h"

namespace {

constexpr int kKinds = 500;

std::string KindName(int k) { return "SYMBOL" + std::to_string(k) + ".KRS"; }

void BuildDrawing(int groups) {
  ClearDrawing();
  ResetUndoState();
  gCurrentLayer = gCurrentSubLayer = 1;
  BeginUndoStep();
  for (int g = 0; g < groups; ++g) {
    gNewGroupName = KindName(g % kKinds);
    AddGroupBegin();
    StampNewObject(gObjectCount);
    AddLine(0, g % 1000, 10, g % 1000, 0);
    StampNewObject(gObjectCount);
    AddGroupEnd();
    StampNewObject(gObjectCount);
  }
  gNewGroupName.clear();
}

// The information folder with a file per kind; even kinds are on "Sanitär".
QTemporaryDir& InfoFolder() {
  static std::unique_ptr<QTemporaryDir> dir = [] {
    auto made = std::make_unique<QTemporaryDir>();
    gSymbolInfoFolder = made->path().toStdString() + "/Symbolinformationen/";
    QDir().mkpath(QString::fromStdString(gSymbolInfoFolder));
    TInfoLines labels;
    labels[0] = "Bezeichnung";
    labels[1] = "Preis";
    WriteMaskLabels("Sanitär", labels);
    for (int k = 0; k < kKinds; ++k) {
      TSymbolInformation info;
      info.Labels = labels;
      info.Values[0] = "Teil " + std::to_string(k);
      info.Values[1] = std::to_string(k) + ",00";
      info.Mask = k % 2 == 0 ? "Sanitär" : "Standard";
      WriteSymbolInformation(KindName(k), info, true);
    }
    return made;
  }();
  return *dir;
}

void RunSource(benchmark::State& state, TBomSource source) {
  const int groups = static_cast<int>(state.range(0));
  if (source == TBomSource::Mask) InfoFolder();
  BuildDrawing(groups);
  size_t rows = 0;
  for (auto _ : state) {
    const TBillOfMaterials list = BuildBillOfMaterials(source, "Sanitär");
    rows = list.Rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows - 1);
  state.counters["groups"] = groups;
}

void BM_BillOfMaterialsAllSymbols(benchmark::State& state) { RunSource(state, TBomSource::AllSymbols); }
void BM_BillOfMaterialsNamedGroups(benchmark::State& state) { RunSource(state, TBomSource::NamedGroups); }
void BM_BillOfMaterialsMask(benchmark::State& state) { RunSource(state, TBomSource::Mask); }

BENCHMARK(BM_BillOfMaterialsAllSymbols)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillOfMaterialsNamedGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillOfMaterialsMask)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
