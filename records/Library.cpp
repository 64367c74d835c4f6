/*
 * Holds the defaulted constructor and destructor of Library, with no other logic.
 */
#include "records/Library.h"

Library::Library() = default;
Library::~Library() = default;
