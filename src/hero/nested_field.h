#pragma once
// Declares a member of a record nested in a component as the field "record.member", so that
// scene data, copying and the trace reach it like any other field.
#include <string>

#include "engine/core/type_registry.h"

template <class T, class R, class M>
void declareNestedField(kb::TypeInfo& info, const std::string& name, R T::*record, M R::*member) {
  using Traits = kb::detail::FieldTraits<M>;
  kb::FieldInfo f;
  f.name = name;
  Traits::describe(f);
  f.get = [record, member](const kb::Component& c) { return Traits::get(static_cast<const T&>(c).*record.*member); };
  f.set = [record, member](kb::Component& c, const kb::FieldValue& v) {
    return Traits::set(static_cast<T&>(c).*record.*member, v);
  };
  info.ownFields.push_back(std::move(f));
}
