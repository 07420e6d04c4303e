#pragma once

#include <QUrl>

#include <string>
#include <string_view>

struct SPreferences;

/// The pages that the program opens in the browser: the user guide, the store and the video
/// tutorials. Their addresses are preferences; the guide shipped under "help/" is the default of
/// the first, and the other two have none until the user gives one.
enum class EHelpPage
{
    Guide,
    Store,
    Videos,
};

/// What the user reads about a page whose address is missing.
const char* HelpPageName(EHelpPage page);

/// The address to open for `page`, or an empty one when none is set.
QUrl HelpPageUrl(EHelpPage page, const SPreferences& preferences,
                 const std::string& applicationFolder);

/// The anchor of a topic key in the guide. A key may name a section of a topic after a '#'
/// ("preferences#navigation"), which becomes a dot, since an address holds one fragment only.
std::string HelpTopicAnchor(std::string_view topic);

/// The guide's address with the topic's anchor.
QUrl HelpTopicUrl(const QUrl& guide, std::string_view topic);

/// The topic key of the properties of an object of the type that `typeName` names, such as
/// "Tree Window" or "Fan": "properties.tree_window", "properties.fan".
std::string PropertyGroupTopic(std::string_view typeName);

/// The topic key of one group of those properties: "properties.fan.gusting".
std::string PropertyGroupTopic(std::string_view typeName, std::string_view group);

/// The topic key of a group that several types of object have alike, such as "Transform" or a
/// generator's "Generation", described once for all of them: "properties.shared.transform".
std::string SharedPropertyGroupTopic(std::string_view group);

/// Whether the guide at `guide` is a file that holds the anchor of `topic`. A guide elsewhere is
/// taken to hold every anchor.
bool GuideHasTopic(const QUrl& guide, std::string_view topic);

/// The topic that the help of a group opens: the type's own description of the group where the
/// guide has one, else the shared description of the group, else the description of the type.
std::string PropertyGroupHelpTopic(const QUrl& guide, std::string_view typeName,
                                   std::string_view group);
