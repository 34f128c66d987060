// Built as a source of the engine (with its include root), this must fail: the engine's layer
// lies above the platform's printer and system folders but not above the database layer.

// The engine's own header is found...
#include "print/QorPrint.h"

// ...and the database layer's is not.
#include "platform/db/Table.h"

using namespace qor;
