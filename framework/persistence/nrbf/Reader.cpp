/*
 * Decodes a stream holding one class object into the values a schema asks for, in the schema's
 * order. StreamReader walks the records once from front to back: header, libraries, class record,
 * then further objects up to the end marker. Member names are bound to schema positions as they
 * are read. Primitive values are stored at once, while strings and arrays go into an object table
 * and are joined to their members by id after the last record. The first broken rule throws, so no
 * partial result comes out.
 */
#include "framework/persistence/nrbf/Reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/nrbf/ByteReader.h"

namespace BrumelGameEngine::Persistence::Nrbf {

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A member as the class record declares it, with where it binds in the schema. The name
// points into the stream.
struct StreamMember {
    std::string_view name;
    MemberType type;
    // Both offsets are kept because some checks on a member run after the cursor has moved on, and
    // their errors must still point at the name or the type byte.
    std::size_t nameAt = 0;
    std::size_t typeAt = 0;
    std::optional<std::size_t> schemaIndex;  // empty for an unknown member being skipped
};

// A member whose value is another object of the stream, to be looked up once all are read.
struct PendingReference {
    // An index into members_, from which the declared type and the schema position are found again
    // when the reference is resolved.
    std::size_t memberIndex;
    std::int32_t objectId;
    std::size_t at;
};

// Libraries and objects are few (their counts are bounded), so plain vectors searched in
// order beat hash maps here.
struct Library {
    std::int32_t id;
    std::string_view name;
};

struct StreamObject {
    std::int32_t id;
    Value value;
};

// Good for one read: the cursor and the tables start empty and are used up by the result. The
// schema and the limits are held by reference and must outlive the reader.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const Schema& schema,
                 const ReadLimits& limits)
        : in_(bytes), schema_(schema), limits_(limits), bound_(schema.members.size()) {}

    StreamValues read() {
        // The steps depend on this order: the header gives the root id that the class record must
        // carry, and references can be resolved only once the records after the class have been
        // read.
        checkSchema();
        header();
        recordsBeforeClass();
        recordsAfterClass();
        resolveReferences();
        return assemble();
    }

private:
    // Checks the caller's schema, not the stream, so the error carries no offset. Without it,
    // assemble could return a default whose type differs from the one the schema promises.
    void checkSchema() const {
        for (const MemberSchema& member : schema_.members) {
            if (member.defaultIfAbsent && typeOf(*member.defaultIfAbsent) != member.type) {
                throw NrbfError("schema of class " + quoted(schema_.className) +
                                ": the default of member " + quoted(member.name) + " is " +
                                describe(typeOf(*member.defaultIfAbsent)) + ", not " +
                                describe(member.type));
            }
        }
    }

    // The byte is cast without a check, so the result may be no known record type; each caller
    // compares it with the types it accepts and fails on the rest.
    RecordType recordType(const What& what) { return static_cast<RecordType>(in_.u8(what)); }

    std::string_view text(const What& what) {
        return in_.lengthPrefixedView(what, limits_.maxStringBytes);
    }

    void header() {
        const RecordType first = recordType("serialization header");
        if (first != RecordType::SerializedStreamHeader) {
            ByteReader::fail("the stream does not start with a serialization header (found " +
                                 describe(first) + ")",
                             0);
        }
        // Kept for two later checks: the class record must have this id, and no string or array
        // object may reuse it.
        rootId_ = in_.i32("root object id");
        // Read only to move the cursor past the field; its value is not used.
        in_.i32("header id");
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.i32("major version");
        const std::int32_t minor = in_.i32("minor version");
        if (major != 1 || minor != 0) {
            ByteReader::fail("format version " + std::to_string(major) + "." +
                                 std::to_string(minor) + " is not 1.0",
                             versionAt);
        }
    }

    // Libraries must come before the class record, because classRecord looks its library up as
    // soon as it reads the id. The loop ends with the first class record, so a second one is
    // refused by recordsAfterClass.
    void recordsBeforeClass() {
        for (;;) {
            const std::size_t at = in_.offset();
            const RecordType type = recordType("record type");
            if (type == RecordType::BinaryLibrary) {
                library(at);
            } else if (type == RecordType::ClassWithMembersAndTypes) {
                classRecord(at);
                return;
            } else {
                ByteReader::fail(
                    "expected the class record (ClassWithMembersAndTypes), found " + describe(type),
                    at);
            }
        }
    }

    // Reads the objects that members may have referred to before they were defined. It stops at
    // MessageEnd and leaves any bytes behind it unread; a stream that ends without that marker
    // fails on the next record type.
    void recordsAfterClass() {
        for (;;) {
            const std::size_t at = in_.offset();
            const RecordType type = recordType("record type");
            switch (type) {
                case RecordType::BinaryLibrary:
                    library(at);
                    break;
                case RecordType::BinaryObjectString:
                    stringObject(at);
                    break;
                case RecordType::ArraySinglePrimitive:
                    arrayObject(at);
                    break;
                case RecordType::MessageEnd:
                    return;
                default:
                    ByteReader::fail(
                        "unexpected " + describe(type) + " record after the class record", at);
            }
        }
    }

    const Library* findLibrary(std::int32_t id) const {
        for (const Library& library : libraries_) {
            if (library.id == id) {
                return &library;
            }
        }
        return nullptr;
    }

    void library(std::size_t recordAt) {
        // Equality is enough, since the list grows by one record at a time. The test comes before
        // the record's fields are read.
        if (libraries_.size() == limits_.maxLibraries) {
            ByteReader::fail(
                "more than " + std::to_string(limits_.maxLibraries) + " library records", recordAt);
        }
        const std::size_t at = in_.offset();
        const std::int32_t id = in_.i32("library id");
        const std::string_view name = text("library name");
        if (findLibrary(id) != nullptr) {
            ByteReader::fail("library id " + std::to_string(id) + " is defined twice", at);
        }
        // The name stays a view into the input; nothing is copied here.
        libraries_.push_back({id, name});
    }

    void classRecord(std::size_t recordAt) {
        const std::size_t idAt = in_.offset();
        const std::int32_t id = in_.i32("class object id");
        if (id != rootId_) {
            ByteReader::fail("the class record has object id " + std::to_string(id) +
                                 " but the header names root object " + std::to_string(rootId_),
                             idAt);
        }
        const std::size_t nameAt = in_.offset();
        // Our own class name is valid UTF-8, so only another name needs the check.
        const std::string_view className =
            in_.lengthPrefixedBytes("class name", limits_.maxStringBytes);
        if (className != schema_.className) {
            in_.requireUtf8(className, "class name");
            ByteReader::fail("the stream holds class " + quoted(className) + ", expected " +
                                 quoted(schema_.className),
                             nameAt);
        }
        memberList();
        // Possible only after memberList, when taken_ reflects every declared name. It runs before
        // any value is read, so an incomplete class is refused early.
        checkRequiredMembers(recordAt);
        const std::size_t libraryAt = in_.offset();
        const std::int32_t libraryId = in_.i32("library id of the class");
        const Library* library = findLibrary(libraryId);
        if (library == nullptr) {
            ByteReader::fail("the class names library id " + std::to_string(libraryId) +
                                 ", which no library record defines",
                             libraryAt);
        }
        libraryName_ = library->name;
        // The values follow the library id in the order in which the names were declared, without
        // names of their own, so they must be read by the same index.
        for (std::size_t i = 0; i < members_.size(); ++i) {
            memberValue(i);
        }
    }

    void memberList() {
        const std::size_t countAt = in_.offset();
        const std::int32_t count = in_.i32("member count");
        // Each member takes at least a name length and a binary type byte.
        checkCount([&] { return "member count " + std::to_string(count); }, count,
                   limits_.maxMembers, in_.remaining() / 2, countAt);
        members_.resize(static_cast<std::size_t>(count));
        // One slot per member is enough for both lists: checkNewObject allows no more objects than
        // members, and a member adds at most one pending reference.
        objects_.reserve(members_.size());
        pending_.reserve(members_.size());
        // Starts with no schema member seen; memberName sets the flags one by one.
        taken_.assign(schema_.members.size(), false);
        // The format stores this information in columns: all the names, then all the binary types,
        // then the primitive types. Hence three loops over the same members, which cannot be
        // merged without reading bytes in the wrong order.
        for (std::size_t i = 0; i < members_.size(); ++i) {
            memberName(i);
        }
        for (StreamMember& member : members_) {
            member.typeAt = in_.offset();
            member.type.binary = static_cast<BinaryType>(in_.u8("binary type"));
            if (member.type.binary != BinaryType::Primitive &&
                member.type.binary != BinaryType::String &&
                member.type.binary != BinaryType::PrimitiveArray) {
                ByteReader::fail("member " + quoted(member.name) + " has binary type " +
                                     describe(member.type.binary) +
                                     "; only primitives, strings and primitive arrays are read",
                                 member.typeAt);
            }
        }
        for (StreamMember& member : members_) {
            // A string has no primitive type byte in the stream; reading one here would shift
            // every field after it.
            if (member.type.binary != BinaryType::String) {
                const std::size_t at = in_.offset();
                member.type.primitive = static_cast<PrimitiveType>(in_.u8("primitive type"));
                if (!isSupportedPrimitive(member.type.primitive)) {
                    ByteReader::fail("member " + quoted(member.name) + " has primitive type " +
                                         describe(member.type.primitive) +
                                         ", which is not supported",
                                     at);
                }
            }
            // The type is complete only at this point, so it cannot be compared with the schema's
            // any earlier.
            checkBinding(member);
        }
    }

    // Binds the name to a schema member as it is read, so that a second use of a name is
    // found at once.
    void memberName(std::size_t index) {
        StreamMember& member = members_[index];
        member.nameAt = in_.offset();
        member.name = in_.lengthPrefixedBytes("member name", limits_.maxStringBytes);
        member.schemaIndex = schemaMemberNamed(member.name, index);
        bool declaredTwice = false;
        // A known name needs just one flag lookup to detect a repeat. Unknown names have no flag
        // and are compared with the unknown names before them.
        if (member.schemaIndex) {
            declaredTwice = taken_[*member.schemaIndex];
            taken_[*member.schemaIndex] = true;
        } else {
            // Schema names are valid UTF-8; an unknown name is checked here.
            in_.requireUtf8(member.name, "member name");
            // The search ends before the current member, which would otherwise match itself.
            const auto previous = members_.begin() + static_cast<std::ptrdiff_t>(index);
            declaredTwice = std::any_of(members_.begin(), previous, [&](const StreamMember& other) {
                return !other.schemaIndex && other.name == member.name;
            });
        }
        if (declaredTwice) {
            ByteReader::fail("member " + quoted(member.name) + " is declared twice", member.nameAt);
        }
    }

    // Streams list the members in the schema's order, so the search starts where that order
    // puts the name.
    std::optional<std::size_t> schemaMemberNamed(std::string_view name, std::size_t hint) const {
        const std::size_t count = schema_.members.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Wraps around so that each schema member is tried once. With 3 members and a hint of
            // 2 the order is 2, 0, 1; a hint beyond the end wraps too. An empty schema skips the
            // loop, so there is no division by zero.
            const std::size_t i = (hint + k) % count;
            if (schema_.members[i].name == name) {
                return i;
            }
        }
        return std::nullopt;
    }

    // A declared count must be non-negative, within its limit and within what the bytes left
    // can hold, before anything is allocated for it. `what` names the count in the error.
    template <class Describe>
    static void checkCount(const Describe& what, std::int32_t count, std::size_t limit,
                           std::size_t fitsInRest, std::size_t at) {
        // The sign is tested before the cast, which would turn -1 into the largest size_t and make
        // the error misleading.
        if (count < 0) {
            // The description is a callable, so its text is built only on failure.
            ByteReader::fail(what() + " is negative", at);
        }
        const auto size = static_cast<std::size_t>(count);
        if (size > limit) {
            ByteReader::fail(what() + " is above the limit of " + std::to_string(limit), at);
        }
        if (size > fitsInRest) {
            ByteReader::fail(what() + " is more than the bytes left can hold", at);
        }
    }

    // A known member must match the schema's type exactly, with no conversion between, say,
    // integer widths. An unknown one passes only if the schema allows skipping, and its value is
    // then read and dropped.
    void checkBinding(const StreamMember& member) const {
        if (member.schemaIndex) {
            const MemberSchema& expected = schema_.members[*member.schemaIndex];
            if (expected.type != member.type) {
                ByteReader::fail("member " + quoted(member.name) + " is " + describe(member.type) +
                                     " in the stream, expected " + describe(expected.type),
                                 member.typeAt);
            }
        } else if (!schema_.skipUnknownMembers) {
            ByteReader::fail("unexpected member " + quoted(member.name) + " in class " +
                                 quoted(schema_.className),
                             member.nameAt);
        }
    }

    void checkRequiredMembers(std::size_t recordAt) const {
        for (std::size_t i = 0; i < schema_.members.size(); ++i) {
            // A default is what makes a member optional. Passing this check is what lets assemble
            // use the default without testing for it.
            if (!taken_[i] && !schema_.members[i].defaultIfAbsent) {
                ByteReader::fail("the class record lacks member " + quoted(schema_.members[i].name),
                                 recordAt);
            }
        }
    }

    // Runs for skipped members as well, since their bytes must be consumed to reach the next
    // value.
    void memberValue(std::size_t index) {
        const StreamMember& member = members_[index];
        const What what("value of member", member.name);
        if (member.type.binary == BinaryType::Primitive) {
            // The result of the dispatch is not tested, because memberList has already refused
            // unsupported primitive types.
            dispatchPrimitive(member.type.primitive, [&](auto tag) {
                using T = typename decltype(tag)::type;
                keep(index, in_.primitive<T>(what));
            });
            return;
        }
        // Taken before the record type byte, so errors and pending references point at the start
        // of the record.
        const std::size_t at = in_.offset();
        const RecordType type = recordType(what);
        const bool isString = member.type.binary == BinaryType::String;
        if (type == RecordType::ObjectNull) {
            // Null needs no object and is stored at once.
            keep(index, nullOf(member.type));
        } else if (type == RecordType::MemberReference) {
            // The object may be defined later in the stream, so only its id is noted, even if it
            // is already known.
            pending_.push_back({index, in_.i32("referenced object id"), at});
        } else if (isString && type == RecordType::BinaryObjectString) {
            // An object written in place goes through the same table as a referenced one, so other
            // members can refer to it by id. The braces evaluate left to right, and the id is
            // known once the object has been read.
            pending_.push_back({index, stringObject(at), at});
        } else if (!isString && type == RecordType::ArraySinglePrimitive) {
            // Only the record kind has been matched so far; an array whose element type differs
            // from the declared one is caught in resolveReferences.
            pending_.push_back({index, arrayObject(at), at});
        } else {
            ByteReader::fail("member " + quoted(member.name) + " (" + describe(member.type) +
                                 ") cannot hold a record of type " + describe(type),
                             at);
        }
    }

    // A null record carries no type, so the type comes from the member's declaration. The result
    // still tells a null Int32 array from a null string.
    static Value nullOf(MemberType type) {
        if (type.binary == BinaryType::String) {
            return NullableString{};
        }
        Value null;
        dispatchPrimitive(type.primitive, [&](auto tag) {
            // Emplacing picks the alternative of Value for this element type.
            null.emplace<NullableArray<typename decltype(tag)::type>>();
        });
        return null;
    }

    void keep(std::size_t memberIndex, Value value) {
        // A skipped member has no schema index, and its value is discarded here.
        if (const auto schemaIndex = members_[memberIndex].schemaIndex) {
            bound_[*schemaIndex] = std::move(value);
        }
    }

    // Returns the id so that memberValue can link the member to the object; recordsAfterClass
    // ignores it, since members name such objects by reference.
    std::int32_t stringObject(std::size_t recordAt) {
        const std::int32_t id = in_.i32("string object id");
        // Checked before the text is read, so a repeated id does not cost a string copy.
        checkNewObject(id, recordAt);
        objects_.push_back({id, NullableString(std::string(text("string value")))});
        return id;
    }

    std::int32_t arrayObject(std::size_t recordAt) {
        const std::int32_t id = in_.i32("array object id");
        const std::size_t lengthAt = in_.offset();
        const std::int32_t length = in_.i32("array length");
        const std::size_t typeAt = in_.offset();
        const auto element = static_cast<PrimitiveType>(in_.u8("array element type"));
        Value array;
        const bool supported = dispatchPrimitive(element, [&](auto tag) {
            using T = typename decltype(tag)::type;
            // A Boolean takes one byte in the stream, whatever its size in memory. For a 4-byte
            // element with 10 bytes left, 10 / 4 gives 2, so a declared length of 3 is refused.
            const std::size_t perElement = std::is_same_v<T, bool> ? 1 : sizeof(T);
            checkCount(
                [&] {
                    return "array " + std::to_string(id) + " declares " + std::to_string(length) +
                           " " + describe(element) + " elements; that count";
                },
                length, limits_.maxArrayElements, in_.remaining() / perElement, lengthAt);
            std::vector<T> elements;
            // Reserving comes after checkCount, which has ruled out a negative length and one
            // beyond the limit or the input.
            elements.reserve(static_cast<std::size_t>(length));
            const What what("element of array", id);
            for (std::int32_t i = 0; i < length; ++i) {
                elements.push_back(in_.primitive<T>(what));
            }
            array.emplace<NullableArray<T>>(std::move(elements));
        });
        // With an unsupported element type the size of the data is unknown, so the reader cannot
        // skip the array and has to stop.
        if (!supported) {
            ByteReader::fail("array " + std::to_string(id) + " has element type " +
                                 describe(element) + ", which is not supported",
                             typeAt);
        }
        // The id must pass before the push, because findObject returns the first match and a
        // duplicate would be hidden.
        checkNewObject(id, recordAt);
        objects_.push_back({id, std::move(array)});
        return id;
    }

    // Every object of a valid stream is the value of a member, so there are at most as many
    // objects as members.
    void checkNewObject(std::int32_t id, std::size_t recordAt) const {
        // The class object is not in objects_, so its id has to be compared separately.
        if (id == rootId_ || findObject(id) != nullptr) {
            ByteReader::fail("object id " + std::to_string(id) + " is defined twice", recordAt);
        }
        // With 3 members a fourth object fails, and a class without members accepts none.
        // Libraries are counted apart, against their own limit.
        if (objects_.size() == members_.size()) {
            ByteReader::fail("object " + std::to_string(id) + " is one more than the " +
                                 std::to_string(members_.size()) + " members of the class",
                             recordAt);
        }
    }

    const StreamObject* findObject(std::int32_t id) const {
        for (const StreamObject& object : objects_) {
            if (object.id == id) {
                return &object;
            }
        }
        return nullptr;
    }

    void resolveReferences() {
        for (const PendingReference& reference : pending_) {
            const StreamMember& member = members_[reference.memberIndex];
            // Objects in the table are found the same way whether they came before, inside or
            // after the class record's values.
            const StreamObject* object = findObject(reference.objectId);
            // A reference to the class itself also lands here, because its id is never in the
            // table; the message tells the two cases apart.
            if (object == nullptr) {
                ByteReader::fail(
                    "member " + quoted(member.name) + " refers to object id " +
                        std::to_string(reference.objectId) +
                        (reference.objectId == rootId_ ? ", the class object itself"
                                                       : ", which the stream does not define"),
                    reference.at);
            }
            // The stream decides both types independently, so they can disagree. This check keeps
            // a value of the wrong type out of the result.
            if (typeOf(object->value) != member.type) {
                ByteReader::fail("member " + quoted(member.name) + " (" + describe(member.type) +
                                     ") refers to object id " + std::to_string(reference.objectId) +
                                     ", which is " + describe(typeOf(object->value)),
                                 reference.at);
            }
            // The value is copied, not moved, because several members may refer to the same
            // object.
            keep(reference.memberIndex, object->value);
        }
    }

    // Fills the result by schema index, so its order does not depend on the order in the stream.
    // It moves the values out of bound_ and can therefore run only once.
    StreamValues assemble() {
        StreamValues result{libraryName_, {}};
        result.values.reserve(schema_.members.size());
        for (std::size_t i = 0; i < schema_.members.size(); ++i) {
            // checkRequiredMembers made sure that a member without a default was bound.
            if (bound_[i]) {
                result.values.push_back(std::move(*bound_[i]));
            } else {
                // The default is copied, leaving the schema unchanged for further reads.
                result.values.push_back(*schema_.members[i].defaultIfAbsent);
            }
        }
        return result;
    }

    ByteReader in_;
    // References, not copies: the reader object must not outlive the caller's arguments.
    const Schema& schema_;
    const ReadLimits& limits_;
    std::int32_t rootId_ = 0;
    std::vector<Library> libraries_;
    // Set by classRecord; a view into the input, like the names in libraries_ and members_.
    std::string_view libraryName_;
    std::vector<StreamMember> members_;
    std::vector<bool> taken_;                  // by schema index: a stream member has the name
    std::vector<std::optional<Value>> bound_;  // by schema index
    std::vector<StreamObject> objects_;
    // One entry for each string or array member that was not null, in stream order.
    std::vector<PendingReference> pending_;
};

}  // namespace

StreamValues readValues(std::span<const std::uint8_t> bytes, const Schema& schema,
                        const ReadLimits& limits) {
    // The reader is a temporary, so no state passes from one call to the next.
    return StreamReader(bytes, schema, limits).read();
}

ClassValue read(std::span<const std::uint8_t> bytes, const Schema& schema,
                const ReadLimits& limits) {
    StreamValues stream = readValues(bytes, schema, limits);
    // The class name can come from the schema because classRecord accepts no other. The library
    // name is copied into a string, so the result does not depend on the input bytes staying
    // alive.
    ClassValue result{schema.className, std::string(stream.libraryName), {}};
    result.members.reserve(schema.members.size());
    for (std::size_t i = 0; i < schema.members.size(); ++i) {
        // values[i] belongs to schema.members[i], so names and values pair up by index. Members
        // appear in schema order, and defaults cannot be told from values that were read.
        result.members.push_back({schema.members[i].name, std::move(stream.values[i])});
    }
    return result;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
