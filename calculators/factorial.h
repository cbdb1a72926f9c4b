#pragma once

// The one factorial routine of the tools: iterative, n! for whole n, and for other values the
// stepping's own result (0 and 1 give 1, values below 1 come back unchanged, a fraction above 1
// ends on a negative factor). Always returns: once the product is infinite the remaining
// factors cannot bring it back.
double factorialmethod(double x);
