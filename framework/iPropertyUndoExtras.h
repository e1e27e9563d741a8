// An object some of whose property writes change more than the property reads back, so that writing
// the old value back (a property task's Undo) would not leave it as it was before the write. The
// task asks it, as the task is made and before the write, for what gives the rest back.
#pragma once

#include <cstdint>
#include <functional>

class ppTask;

class iPropertyUndoExtras {
 public:
  virtual ~iPropertyUndoExtras() = default;
  // Before property `index` is written under `task`: the call that, run after the old value has been
  // written back, gives back what the write changes beyond it; empty when the write changes nothing
  // more. The object notes on `task` (ppTask::Keep) every view the call reaches, so that the task
  // leaves its history when one of them is destroyed before it.
  virtual std::function<void()> KeepBeforeWrite(int32_t index, ppTask& task) = 0;
};
