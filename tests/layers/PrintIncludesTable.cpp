// Built as a source of the engine (with its include root), this must fail: the engine's layer
// lies above the platform's printer and system folders but not above the database layer.
#include "print/QorPrint.h"
#include "platform/db/Table.h"
