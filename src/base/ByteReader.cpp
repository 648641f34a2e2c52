#include "base/ByteReader.h"

namespace base {

// Out of line: the reads stay small enough to inline, and the throw is the rare path.
void ByteReader::failPastEnd(const char* what) { throw ReadPastEnd(what); }

} // namespace base
