#pragma once
// The drop-down lists of people follow what the program stores.

class TDataForm;

// An employee or a rank stored or deleted makes the lists read again when
// next looked at.
void linkLookups(TDataForm &data);
