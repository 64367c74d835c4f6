#pragma once
// Registers every record of this layer, and the property types they use, with the JSON
// mapper. The mapper calls it once, on first use.
void RegisterRecordTypes();
