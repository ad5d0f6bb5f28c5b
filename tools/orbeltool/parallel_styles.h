// Runs one piece of work per transition style on every core the tool may
// use. The engine draws its random numbers from one process-wide generator,
// so styles run side by side in separate processes (fork), never threads:
// each process seeds its own generator per style, and the results do not
// depend on how the styles were shared out.
#pragma once

#include <functional>
#include <vector>

#include "base/result.h"
#include "pictureshow/compositor/compose_frame.h"

namespace orbeltool {

// The cores this process may run on (its CPU affinity), at least 1.
int UsableCores();

// Runs work(style) for every style, on up to processes processes (in this
// process when 1). done() is called in this process after each style that
// succeeded, in the order they finish. The first failure (or exception
// of work) is the result; the other processes finish their share.
orbel::Result<void> ForEachStyle(const std::vector<orbel::TShowStyle>& styles, int processes,
                                 const std::function<orbel::Result<void>(orbel::TShowStyle)>& work,
                                 const std::function<void()>& done);

}  // namespace orbeltool
