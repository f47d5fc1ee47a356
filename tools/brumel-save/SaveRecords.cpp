/*
 * Keeps one table that pairs each save record's schema with a default object, and answers
 * questions from it. The lookup by class name and the list for error messages both walk that
 * table, so a record added to it is found and listed without further changes.
 */
#include "tools/brumel-save/SaveRecords.h"

#include <vector>

#include "framework/persistence/SSaveData.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/flow/SaveDatas.h"

namespace BrumelTools::Save {

namespace {

template <class Record>
SaveRecord describe() {
    return {&Record::schema(), Record{}.toClass()};
}

}  // namespace

std::span<const SaveRecord> saveRecords() {
    // Built on the first call and kept until the program ends, so pointers from findSaveRecord
    // stay valid.
    static const std::vector<SaveRecord> records = {
        describe<BrumelGameEngine::SSaveData>(),
        describe<BrumelGame::SaveDatas>(),
        describe<BrumelGame::MyUserDatasManager::sSaveUserData>(),
    };
    return records;
}

const SaveRecord* findSaveRecord(std::string_view className) {
    for (const SaveRecord& record : saveRecords()) {
        if (record.schema->className == className) {
            return &record;
        }
    }
    return nullptr;
}

std::string saveRecordClassList() {
    std::string list;
    for (const SaveRecord& record : saveRecords()) {
        // Only the first name goes without a comma: 'A' grows to 'A', 'B'.
        list += (list.empty() ? "'" : ", '") + record.schema->className + "'";
    }
    return list;
}

}  // namespace BrumelTools::Save
