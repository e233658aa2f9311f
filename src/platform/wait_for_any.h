#pragma once

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>

#include "platform/waitable.h"

namespace kronlet {

// Blocks until one of the objects is signalled and returns the index of the first signalled object
// in the given order, resetting that object only (the others keep their signal). Throws
// std::invalid_argument for an empty list or a null object, std::logic_error when another thread
// is already waiting on one of the objects.
std::size_t WaitForAny(std::span<Waitable* const> objects);
std::size_t WaitForAny(std::initializer_list<Waitable*> objects);

// As above, but gives up after `timeout` and then returns nothing. A zero timeout only polls.
std::optional<std::size_t> WaitForAny(std::span<Waitable* const> objects,
                                      std::chrono::milliseconds timeout);
std::optional<std::size_t> WaitForAny(std::initializer_list<Waitable*> objects,
                                      std::chrono::milliseconds timeout);

}  // namespace kronlet
