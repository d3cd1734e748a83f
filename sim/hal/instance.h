// The single-instance guard of the main task: a named lock that the kernel releases even when
// the process dies (an advisory lock on a file in the user's runtime directory).
#pragma once

// Directory of the lock files; by default $XDG_RUNTIME_DIR/panelsim, else /tmp/panelsim-UID.
void SIM_SetLockDirectory(const char* directory);
// True when this call took the named lock; false when another holder has it, or when the lock
// directory is not safe to use (see SIM_InstanceLockProblem).
bool SIM_AcquireInstanceLock(const char* name);
void SIM_ReleaseInstanceLock(const char* name);
// Why the last SIM_AcquireInstanceLock refused: a lock directory (or lock file) that another
// user could have prepared, that is, not a directory of this user's own with mode 0700, or a
// symbolic link; nullptr when the refusal was another holder of the lock, or there was none.
const char* SIM_InstanceLockProblem();
