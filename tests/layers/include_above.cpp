// Compiled with the include flags of one layer's library: the header of its own layer must be
// found, the header of a layer above it must not be (tests/layers/CMakeLists.txt).
#include OWN_HEADER
#include ABOVE_HEADER
