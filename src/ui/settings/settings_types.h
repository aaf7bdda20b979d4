#pragma once
// The settings screen's component types and operations.
namespace kb {
class TypeRegistry;
}

void registerSettingsTypes(kb::TypeRegistry& registry);
