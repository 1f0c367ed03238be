// For the creators of the store's modules: a new record slot and its table
// entry in one step, and the record of an object of a given kind.
#pragma once
#include "kernel/objectstore.h"
#include "kernel/viewcoords.h"
#include "state/attributes.h"
#include "state/view.h"

// Takes a free slot of the pool and inserts an entry of the kind naming it
// after object gObjectCount. When the table cannot grow, the slot is given
// back before the failure travels on, so that no record is left without an
// entry and no entry names a record that is not its own.
template <typename Rec>
Rec& InsertRecordEntry(RecordPool<Rec>& pool, TObjectKind kind) {
  const int32_t slot = pool.Acquire();
  try {
    InsertObjectEntry(kind, slot);
  } catch (...) {
    pool.Release(slot);
    throw;
  }
  return pool[slot];
}

// The record of object i when the object is of the given kind and its slot
// holds a record, else nullptr. Guards the accessors against a wrong kind.
template <typename Rec>
Rec* RecordOfKind(RecordPool<Rec>& pool, int32_t i, TObjectKind kind) {
  if (i < 1 || i > gObjectTotal || gObjectKind[i] != kind) return nullptr;
  return pool.Find(gRecordIndex[i]);
}

// Every creator stamps a new record with the given colour and the current
// line style, pen, layer and sub-layer through this one routine.
template <class TRecord>
void StampCurrentAttributes(TRecord& r, int32_t colour) {
  r.Colour = colour;
  r.LineStyle = gCurrentLineStyle;
  r.Pen = gCurrentPen;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
}
