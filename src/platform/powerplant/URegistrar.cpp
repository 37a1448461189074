#include "platform/powerplant/URegistrar.h"

std::vector<std::pair<ClassIDT, ClassCreatorFunc>>& URegistrar::Table() {
    static std::vector<std::pair<ClassIDT, ClassCreatorFunc>> table;
    return table;
}

void URegistrar::RegisterClass(ClassIDT classID, ClassCreatorFunc creator) {
    for (auto& entry : Table())
        if (entry.first == classID) {
            entry.second = creator;
            return;
        }
    Table().emplace_back(classID, creator);
}

ClassCreatorFunc URegistrar::FindCreator(ClassIDT classID) {
    for (const auto& entry : Table())
        if (entry.first == classID)
            return entry.second;
    return nullptr;
}

void* URegistrar::CreateObject(ClassIDT classID, LStream* stream) {
    ClassCreatorFunc creator = FindCreator(classID);
    return creator != nullptr ? creator(stream) : nullptr;
}

std::vector<ClassIDT> URegistrar::RegisteredClassIDs() {
    std::vector<ClassIDT> ids;
    ids.reserve(Table().size());
    for (const auto& entry : Table())
        ids.push_back(entry.first);
    return ids;
}

void URegistrar::DisposeClassTable() {
    Table().clear();
}
