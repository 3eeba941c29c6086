// Renaming of the responsibility fields' aliases and captions in a browser view's configuration.
#include "browser_view_aliases.h"

#include "com/convert.h"

namespace dbpatch {

namespace {

struct Rename {
  std::string_view name;  // the field name, which stays, and its old alias and caption
  std::string_view to;    // its new alias and caption
};

constexpr Rename kRenames[] = {
    {"zuständiger Mitarbeiter", "hauptzust. Mitarbeiter"},
    {"Nr. zust. Mitarbeiter", "hauptzust. Mit-Nr."},
};

std::string tagged(std::string_view tag, std::string_view text) {
  std::string out;
  out.append("<").append(tag).append(">").append(text);
  return out.append("</").append(tag).append(">");
}

bool contains(std::string_view text, const std::string& what) {
  return com::findNoCase(text, what) != std::string::npos;
}

}  // namespace

std::optional<std::string> renamedResponsibilityAliases(std::string_view configuration) {
  std::string text(configuration);
  bool renamed = false;
  for (const Rename& r : kRenames) {
    const std::string alias = tagged("FldAlias", r.name);
    if (!contains(text, tagged("FldName", r.name)) || !contains(text, alias)) continue;
    text = com::replaceNoCase(text, alias, tagged("FldAlias", r.to));
    text = com::replaceNoCase(text, tagged("Cap", r.name), tagged("Cap", r.to));
    renamed = true;
  }
  if (!renamed) return std::nullopt;
  return text;
}

}  // namespace dbpatch
