// The error policy of every call into Boost.Math: a domain, pole, overflow or underflow gives
// the function's quiet value (not-a-number, infinity, 0) instead of an exception, so nothing
// the library meets can reach the window.
#pragma once

#include <boost/math/policies/policy.hpp>

namespace calc {

namespace mathpolicy = boost::math::policies;
using QuietMath =
    mathpolicy::policy<mathpolicy::domain_error<mathpolicy::ignore_error>,
                       mathpolicy::pole_error<mathpolicy::ignore_error>,
                       mathpolicy::overflow_error<mathpolicy::ignore_error>,
                       mathpolicy::underflow_error<mathpolicy::ignore_error>,
                       mathpolicy::evaluation_error<mathpolicy::ignore_error>,
                       mathpolicy::rounding_error<mathpolicy::ignore_error>,
                       mathpolicy::indeterminate_result_error<mathpolicy::ignore_error>>;

}  // namespace calc
