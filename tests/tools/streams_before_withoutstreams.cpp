// Compiled by the test withoutstreams_order, which expects the build to stop here: <iostream>
// ahead of calculators/withoutstreams.h has put its stream initialiser in the program already.
#include <iostream>

#include "calculators/withoutstreams.h"
