#pragma once
// The drop-down lists of people follow what the program stores.

class DataModule;

// An employee or a rank stored or deleted makes the lists read again when
// next looked at.
void linkLookups(DataModule &data);
