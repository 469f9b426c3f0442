#pragma once

#include "seed_data.h"
#include "seeded_routes.h"

namespace marvik::sandbox {

// The address book of a line: cards with their recent activity, the forms' adds and changes,
// deletes, and the groups with their members.
class SeededContacts {
public:
    explicit SeededContacts(SeedData &data) : m_data(data) {}
    void addRoutes(SeededRoutes &routes);

private:
    using Json = SeedData::Json;

    Reply classGroupInfo(SeededCall &);
    Reply contactList(SeededCall &);
    Reply unregisterDetail(SeededCall &);
    Reply contactDetail(SeededCall &);
    Reply addGeneral(SeededCall &);
    Reply addStudent(SeededCall &);
    Reply modifyGeneral(SeededCall &);
    Reply modifyStudent(SeededCall &);
    Reply deleteContacts(SeededCall &);
    Reply groupList(SeededCall &);
    Reply groupAdd(SeededCall &);
    Reply groupEdit(SeededCall &);
    Reply groupDelete(SeededCall &);
    Reply groupMemberAdd(SeededCall &);
    Reply groupMemberDelete(SeededCall &);
    Reply modifyContact(SeededCall &, bool student);

    SeedData &m_data;
};

} // namespace marvik::sandbox
