#pragma once
// Registers every record of this layer, and the property types they use, with the JSON
// mapper. The registration is added to the mapper while the program starts (the records
// library is linked whole, so it is never dropped) and runs on the mapper's first use.
void RegisterRecordTypes();
