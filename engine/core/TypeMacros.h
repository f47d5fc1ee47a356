#pragma once

#include <string_view>

// Gives a class its full reflected name (and leaves the class body in a public section) and names
// its reflected base. Every component or record type that files refer to declares it once, at the
// top of the class:
//
//   class RaceController : public engine::Behaviour {
//       ENGINE_TYPE("BrumelGame::RaceController", engine::Behaviour)
//   public:
//       static void describe(engine::TypeInfo<RaceController>& t);
//   ...
#define ENGINE_TYPE(FullName, BaseClass)                    \
public:                                                     \
    static constexpr std::string_view kTypeName = FullName; \
    using ReflectedBase = BaseClass;

// For the roots of a hierarchy (no reflected base).
#define ENGINE_ROOT_TYPE(FullName)                          \
public:                                                     \
    static constexpr std::string_view kTypeName = FullName; \
    using ReflectedBase = void;
