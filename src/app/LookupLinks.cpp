#include "app/LookupLinks.h"

#include "data/DataModule.h"

void linkLookups(DataModule &data)
{
    EmployeeLookups *lookups = &data.lookups();
    const auto invalidate = [lookups](tk::Dataset &) { lookups->invalidate(); };
    // Every list shows the employee's number, name and serving state and
    // his rank's name and kinds.
    for (tk::Dataset *stored : {&data.EmpTB(), &data.RangeTB()}) {
        stored->onAfterPost(invalidate);
        stored->onAfterDelete(invalidate);
    }
}
