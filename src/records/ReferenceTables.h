#pragma once
// The reference tables' windows, each described by its caption, size,
// controls and grid columns; the program builds a ReferenceTableWindow of
// each.

#include "records/ReferenceTableWindow.h"

ReferenceTableDescription departmentTable();    // "الإدارات"
ReferenceTableDescription sectionTable();       // "الأقسام", each under a department
ReferenceTableDescription branchTable();        // "الفروع", each under a section
ReferenceTableDescription officeTable();        // "المكاتب"
ReferenceTableDescription rankTable();          // "الرتب والوظائف"
ReferenceTableDescription groupTable();         // "المجموعات"
ReferenceTableDescription approverTitleTable(); // "مسميات المعتمد"
ReferenceTableDescription leaveTypeTable();     // "أنواع الإجازات", anyone's to edit
