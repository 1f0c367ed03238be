// For the creators of the store's modules: a new record slot and its table
// entry in one step, and the record of an object of a given kind.
#pragma once
#include "kernel/objectstore.h"
#include "kernel/viewcoords.h"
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

// Screen pixels to world coordinates.
