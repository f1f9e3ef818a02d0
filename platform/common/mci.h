#pragma once

// The MCI interpreter's state, for backend resets.

namespace plat::detail {

// Closes every open device.
void reset_mci();

}  // namespace plat::detail
