/*
 * Asks GSettings for the desktop's colour scheme and animation setting and keeps the answer for a
 * short time. Callers go through desktop_preferences(), which passes the current steady time to
 * one cache shared by the whole process; the cache calls its reader only when its stored answer is
 * too old. Replacing the reader goes through the same cache and mutex, so the next request cannot
 * see an answer from the reader before it.
 */
#include "zevo-platform/desktop_prefs.hpp"

#include <gio/gio.h>

#include <cstring>
#include <memory>

namespace zevo::platform {

namespace {

constexpr const char* INTERFACE_SCHEMA = "org.gnome.desktop.interface";

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using SettingsPtr = std::unique_ptr<GSettings, ObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The key's value when the schema has the key with the expected type.
VariantPtr key_value(GSettings* settings, GSettingsSchema* schema, const char* key,
                     const GVariantType* type) {
    // Asking GSettings for a key the schema lacks ends the process, so the schema is checked
    // before the value is read.
    if (!g_settings_schema_has_key(schema, key))
        return nullptr;
    VariantPtr value(g_settings_get_value(settings, key));
    // The typed getters used on the result need a value of exactly their type, so a key of another
    // type counts as no answer.
    if (!value || !g_variant_is_of_type(value.get(), type))
        return nullptr;
    return value;
}

} // namespace

DesktopPreferences read_desktop_preferences() {
    // g_settings_new ends the process when the schema is not installed, so
    // the schema is looked up first and the settings are made from it.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default(); // not ours to free
    if (source == nullptr)
        return {};
    SchemaPtr schema(g_settings_schema_source_lookup(source, INTERFACE_SCHEMA, TRUE));
    // A schema without a path would need one from us; the desktop's has its own.
    if (!schema || g_settings_schema_get_path(schema.get()) == nullptr)
        return {};
    SettingsPtr settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    if (!settings)
        return {};

    DesktopPreferences prefs;
    if (const VariantPtr scheme =
            key_value(settings.get(), schema.get(), "color-scheme", G_VARIANT_TYPE_STRING))
        prefs.prefers_light = std::strcmp(g_variant_get_string(scheme.get(), nullptr), "prefer-light") == 0;
    if (const VariantPtr animations =
            key_value(settings.get(), schema.get(), "enable-animations", G_VARIANT_TYPE_BOOLEAN))
        prefs.animations_enabled = g_variant_get_boolean(animations.get()) != FALSE;
    return prefs;
}

DesktopPreferencesCache::DesktopPreferencesCache(DesktopPreferencesReader reader)
    : reader_(std::move(reader)) {}

DesktopPreferences DesktopPreferencesCache::get(Clock::time_point now) {
    // The lock stays held while the reader runs, so simultaneous callers wait for one answer. A
    // reader must not call back into the same cache, because this mutex is not recursive.
    std::lock_guard lock(mutex_);
    // At 999 ms the stored answer is reused, at 1000 ms it is not. A thread that took its time
    // before another thread refreshed the cache gets a negative age and also reuses the answer.
    if (cached_ && now - cached_->first < std::chrono::seconds(1))
        return cached_->second;
    const DesktopPreferences answer = reader_ ? reader_() : read_desktop_preferences();
    cached_ = std::pair(now, answer);
    return answer;
}

void DesktopPreferencesCache::set_reader(DesktopPreferencesReader reader) {
    std::lock_guard lock(mutex_);
    reader_ = std::move(reader);
    cached_.reset();
}

namespace {

DesktopPreferencesCache& process_cache() {
    // Built on the first call, which C++ makes safe between threads, and with an empty reader.
    static DesktopPreferencesCache cache;
    return cache;
}

} // namespace

DesktopPreferences desktop_preferences() {
    return process_cache().get(DesktopPreferencesCache::Clock::now());
}

void set_desktop_preferences_reader(DesktopPreferencesReader reader) {
    process_cache().set_reader(std::move(reader));
}

} // namespace zevo::platform
