#pragma once
// A request the command cannot run: a field missing, or a number that is none.
// The reply then ends with "Error: Invalid request!" and ";DONE;".

#include <stdexcept>

class InvalidRemoteRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
