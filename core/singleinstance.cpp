#include "core/singleinstance.h"

#include "platform/instance.h"
#include "platform/paths.h"

bool otherinstance() {
  const auto dir = kt::userDataDir();
  if (kt::programInstanceLock().acquire(dir)) return false;
  // A failed request is ignored: the answer stays true.
  kt::InstanceLock::requestRaise(dir);
  return true;
}
