#include "framework/persistence/nrbf/Reader.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/persistence/nrbf/ByteReader.h"

namespace BrumelGameEngine::Persistence::Nrbf {

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// A member as the class record declares it, with where it binds in the schema.
struct StreamMember {
    std::string name;
    MemberType type;
    std::size_t name_at = 0;
    std::size_t type_at = 0;
    std::optional<std::size_t> schema_index;  // empty for an unknown member being skipped
};

// A member whose value is another object of the stream, to be looked up once all are read.
struct PendingReference {
    std::size_t member_index;
    std::int32_t object_id;
    std::size_t at;
};

class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const Schema& schema,
                 const ReadLimits& limits)
        : in_(bytes), schema_(schema), limits_(limits), bound_(schema.members.size()) {}

    ClassValue read() {
        check_schema();
        header();
        records_before_class();
        records_after_class();
        resolve_references();
        return assemble();
    }

private:
    void check_schema() const {
        for (const MemberSchema& member : schema_.members) {
            if (member.default_if_absent && type_of(*member.default_if_absent) != member.type) {
                throw NrbfError("schema of class " + quoted(schema_.class_name) +
                                ": the default of member " + quoted(member.name) + " is " +
                                describe(type_of(*member.default_if_absent)) + ", not " +
                                describe(member.type));
            }
        }
    }

    RecordType record_type(std::string_view what) { return static_cast<RecordType>(in_.u8(what)); }

    std::string text(std::string_view what) {
        return in_.length_prefixed_string(what, limits_.max_string_bytes);
    }

    void header() {
        const RecordType first = record_type("serialization header");
        if (first != RecordType::SerializedStreamHeader) {
            ByteReader::fail("the stream does not start with a serialization header (found " +
                                 describe(first) + ")",
                             0);
        }
        root_id_ = in_.i32("root object id");
        in_.i32("header id");
        const std::size_t version_at = in_.offset();
        const std::int32_t major = in_.i32("major version");
        const std::int32_t minor = in_.i32("minor version");
        if (major != 1 || minor != 0) {
            ByteReader::fail("format version " + std::to_string(major) + "." +
                                 std::to_string(minor) + " is not 1.0",
                             version_at);
        }
    }

    void records_before_class() {
        for (;;) {
            const std::size_t at = in_.offset();
            const RecordType type = record_type("record type");
            if (type == RecordType::BinaryLibrary) {
                library();
            } else if (type == RecordType::ClassWithMembersAndTypes) {
                class_record(at);
                return;
            } else {
                ByteReader::fail(
                    "expected the class record (ClassWithMembersAndTypes), found " + describe(type),
                    at);
            }
        }
    }

    void records_after_class() {
        for (;;) {
            const std::size_t at = in_.offset();
            const RecordType type = record_type("record type");
            switch (type) {
                case RecordType::BinaryLibrary:
                    library();
                    break;
                case RecordType::BinaryObjectString:
                    string_object(at);
                    break;
                case RecordType::ArraySinglePrimitive:
                    array_object(at);
                    break;
                case RecordType::MessageEnd:
                    return;
                default:
                    ByteReader::fail(
                        "unexpected " + describe(type) + " record after the class record", at);
            }
        }
    }

    void library() {
        const std::size_t at = in_.offset();
        const std::int32_t id = in_.i32("library id");
        std::string name = text("library name");
        if (!libraries_.emplace(id, std::move(name)).second) {
            ByteReader::fail("library id " + std::to_string(id) + " is defined twice", at);
        }
    }

    void class_record(std::size_t record_at) {
        const std::size_t id_at = in_.offset();
        const std::int32_t id = in_.i32("class object id");
        if (id != root_id_) {
            ByteReader::fail("the class record has object id " + std::to_string(id) +
                                 " but the header names root object " + std::to_string(root_id_),
                             id_at);
        }
        const std::size_t name_at = in_.offset();
        const std::string class_name = text("class name");
        if (class_name != schema_.class_name) {
            ByteReader::fail("the stream holds class " + quoted(class_name) + ", expected " +
                                 quoted(schema_.class_name),
                             name_at);
        }
        member_list();
        check_required_members(record_at);
        const std::size_t library_at = in_.offset();
        const std::int32_t library_id = in_.i32("library id of the class");
        const auto library = libraries_.find(library_id);
        if (library == libraries_.end()) {
            ByteReader::fail("the class names library id " + std::to_string(library_id) +
                                 ", which no library record defines",
                             library_at);
        }
        library_name_ = library->second;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            member_value(i);
        }
    }

    void member_list() {
        const std::size_t count_at = in_.offset();
        const std::int32_t count = in_.i32("member count");
        // Each member takes at least a name length and a binary type byte.
        check_count("member count " + std::to_string(count), count, limits_.max_members,
                    in_.remaining() / 2, count_at);
        members_.resize(static_cast<std::size_t>(count));
        std::unordered_set<std::string> seen;
        for (StreamMember& member : members_) {
            member.name_at = in_.offset();
            member.name = text("member name");
            if (!seen.insert(member.name).second) {
                ByteReader::fail("member " + quoted(member.name) + " is declared twice",
                                 member.name_at);
            }
        }
        for (StreamMember& member : members_) {
            member.type_at = in_.offset();
            member.type.binary = static_cast<BinaryType>(in_.u8("binary type"));
            if (member.type.binary != BinaryType::Primitive &&
                member.type.binary != BinaryType::String &&
                member.type.binary != BinaryType::PrimitiveArray) {
                ByteReader::fail("member " + quoted(member.name) + " has binary type " +
                                     describe(member.type.binary) +
                                     "; only primitives, strings and primitive arrays are read",
                                 member.type_at);
            }
        }
        for (StreamMember& member : members_) {
            if (member.type.binary != BinaryType::String) {
                const std::size_t at = in_.offset();
                member.type.primitive = static_cast<PrimitiveType>(in_.u8("primitive type"));
                if (!is_supported_primitive(member.type.primitive)) {
                    ByteReader::fail("member " + quoted(member.name) + " has primitive type " +
                                         describe(member.type.primitive) +
                                         ", which is not supported",
                                     at);
                }
            }
            bind(member);
        }
    }

    // A declared count must be non-negative, within its limit and within what the bytes left
    // can hold, before anything is allocated for it.
    static void check_count(const std::string& what, std::int32_t count, std::size_t limit,
                            std::size_t fits_in_rest, std::size_t at) {
        if (count < 0) {
            ByteReader::fail(what + " is negative", at);
        }
        const auto size = static_cast<std::size_t>(count);
        if (size > limit) {
            ByteReader::fail(what + " is above the limit of " + std::to_string(limit), at);
        }
        if (size > fits_in_rest) {
            ByteReader::fail(what + " is more than the bytes left can hold", at);
        }
    }

    void bind(StreamMember& member) {
        for (std::size_t i = 0; i < schema_.members.size(); ++i) {
            const MemberSchema& expected = schema_.members[i];
            if (expected.name != member.name) {
                continue;
            }
            if (expected.type != member.type) {
                ByteReader::fail("member " + quoted(member.name) + " is " + describe(member.type) +
                                     " in the stream, expected " + describe(expected.type),
                                 member.type_at);
            }
            member.schema_index = i;
            return;
        }
        if (!schema_.skip_unknown_members) {
            ByteReader::fail("unexpected member " + quoted(member.name) + " in class " +
                                 quoted(schema_.class_name),
                             member.name_at);
        }
    }

    void check_required_members(std::size_t record_at) const {
        std::vector<bool> present(schema_.members.size(), false);
        for (const StreamMember& member : members_) {
            if (member.schema_index) {
                present[*member.schema_index] = true;
            }
        }
        for (std::size_t i = 0; i < schema_.members.size(); ++i) {
            if (!present[i] && !schema_.members[i].default_if_absent) {
                ByteReader::fail("the class record lacks member " + quoted(schema_.members[i].name),
                                 record_at);
            }
        }
    }

    void member_value(std::size_t index) {
        const StreamMember& member = members_[index];
        const std::string what = "value of member " + quoted(member.name);
        if (member.type.binary == BinaryType::Primitive) {
            dispatch_primitive(member.type.primitive, [&](auto tag) {
                using T = typename decltype(tag)::type;
                keep(index, in_.primitive<T>(what));
            });
            return;
        }
        const std::size_t at = in_.offset();
        const RecordType type = record_type(what);
        const bool is_string = member.type.binary == BinaryType::String;
        if (type == RecordType::ObjectNull) {
            keep(index, null_of(member.type));
        } else if (type == RecordType::MemberReference) {
            pending_.push_back({index, in_.i32("referenced object id"), at});
        } else if (is_string && type == RecordType::BinaryObjectString) {
            pending_.push_back({index, string_object(at), at});
        } else if (!is_string && type == RecordType::ArraySinglePrimitive) {
            pending_.push_back({index, array_object(at), at});
        } else {
            ByteReader::fail("member " + quoted(member.name) + " (" + describe(member.type) +
                                 ") cannot hold a record of type " + describe(type),
                             at);
        }
    }

    static Value null_of(MemberType type) {
        if (type.binary == BinaryType::String) {
            return NullableString{};
        }
        Value null;
        dispatch_primitive(type.primitive, [&](auto tag) {
            null.emplace<NullableArray<typename decltype(tag)::type>>();
        });
        return null;
    }

    void keep(std::size_t member_index, Value value) {
        if (const auto schema_index = members_[member_index].schema_index) {
            bound_[*schema_index] = std::move(value);
        }
    }

    std::int32_t string_object(std::size_t record_at) {
        const std::int32_t id = in_.i32("string object id");
        define(id, NullableString(text("string value")), record_at);
        return id;
    }

    std::int32_t array_object(std::size_t record_at) {
        const std::int32_t id = in_.i32("array object id");
        const std::size_t length_at = in_.offset();
        const std::int32_t length = in_.i32("array length");
        const std::size_t type_at = in_.offset();
        const auto element = static_cast<PrimitiveType>(in_.u8("array element type"));
        Value array;
        const bool supported = dispatch_primitive(element, [&](auto tag) {
            using T = typename decltype(tag)::type;
            const std::size_t per_element = std::is_same_v<T, bool> ? 1 : sizeof(T);
            check_count("array " + std::to_string(id) + " declares " + std::to_string(length) +
                            " " + describe(element) + " elements; that count",
                        length, limits_.max_array_elements, in_.remaining() / per_element,
                        length_at);
            std::vector<T> elements;
            elements.reserve(static_cast<std::size_t>(length));
            const std::string what = "element of array " + std::to_string(id);
            for (std::int32_t i = 0; i < length; ++i) {
                elements.push_back(in_.primitive<T>(what));
            }
            array.emplace<NullableArray<T>>(std::move(elements));
        });
        if (!supported) {
            ByteReader::fail("array " + std::to_string(id) + " has element type " +
                                 describe(element) + ", which is not supported",
                             type_at);
        }
        define(id, std::move(array), record_at);
        return id;
    }

    void define(std::int32_t id, Value object, std::size_t record_at) {
        if (id == root_id_ || !objects_.emplace(id, std::move(object)).second) {
            ByteReader::fail("object id " + std::to_string(id) + " is defined twice", record_at);
        }
    }

    void resolve_references() {
        for (const PendingReference& reference : pending_) {
            const StreamMember& member = members_[reference.member_index];
            const auto object = objects_.find(reference.object_id);
            if (object == objects_.end()) {
                ByteReader::fail(
                    "member " + quoted(member.name) + " refers to object id " +
                        std::to_string(reference.object_id) +
                        (reference.object_id == root_id_ ? ", the class object itself"
                                                         : ", which the stream does not define"),
                    reference.at);
            }
            if (type_of(object->second) != member.type) {
                ByteReader::fail("member " + quoted(member.name) + " (" + describe(member.type) +
                                     ") refers to object id " +
                                     std::to_string(reference.object_id) + ", which is " +
                                     describe(type_of(object->second)),
                                 reference.at);
            }
            keep(reference.member_index, object->second);
        }
    }

    ClassValue assemble() {
        ClassValue result{schema_.class_name, library_name_, {}};
        result.members.reserve(schema_.members.size());
        for (std::size_t i = 0; i < schema_.members.size(); ++i) {
            const MemberSchema& member = schema_.members[i];
            // check_required_members made sure that a member without a default was bound.
            if (bound_[i]) {
                result.members.push_back({member.name, std::move(*bound_[i])});
            } else {
                result.members.push_back({member.name, *member.default_if_absent});
            }
        }
        return result;
    }

    ByteReader in_;
    const Schema& schema_;
    const ReadLimits& limits_;
    std::int32_t root_id_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::string library_name_;
    std::vector<StreamMember> members_;
    std::vector<std::optional<Value>> bound_;  // by schema index
    std::unordered_map<std::int32_t, Value> objects_;
    std::vector<PendingReference> pending_;
};

}  // namespace

ClassValue read(std::span<const std::uint8_t> bytes, const Schema& schema,
                const ReadLimits& limits) {
    return StreamReader(bytes, schema, limits).read();
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
