/*
 * Works out which address to open for a help page and which topic of the guide suits a group of
 * properties. HelpPageUrl gives the base address, and HelpTopicUrl adds a topic's anchor to it as
 * the fragment. PropertyGroupHelpTopic builds candidate keys and searches the guide for them, so
 * the ids in the guide must be spelled just as the keys are built here.
 */
#include "shell/HelpPages.h"

#include "shell/Preferences.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>

const char* HelpPageName(EHelpPage page)
{
    switch (page)
    {
    case EHelpPage::Guide:
        return "user guide";
    case EHelpPage::Store:
        return "store";
    case EHelpPage::Videos:
        return "video tutorials";
    }
    return "";
}

QUrl HelpPageUrl(EHelpPage page, const SPreferences& preferences,
                 const std::string& applicationFolder)
{
    // fromUserInput completes an address typed without a scheme, and blank text gives an empty
    // QUrl, which is how an unset store or video page is reported.
    const auto fromText = [](const std::string& address)
    { return QUrl::fromUserInput(QString::fromStdString(address).trimmed()); };
    switch (page)
    {
    case EHelpPage::Guide:
        if (!preferences.m_strDocumentationAddress.empty())
        {
            return fromText(preferences.m_strDocumentationAddress);
        }
        // cleanPath folds the "..", so "/opt/app/bin" gives "/opt/app/help/index.html".
        return QUrl::fromLocalFile(
            QDir::cleanPath(QString::fromStdString(applicationFolder) + "/../help/index.html"));
    case EHelpPage::Store:
        return fromText(preferences.m_strStoreAddress);
    case EHelpPage::Videos:
        return fromText(preferences.m_strVideoAddress);
    }
    return {};
}

std::string HelpTopicAnchor(std::string_view topic)
{
    std::string anchor(topic);
    std::ranges::replace(anchor, '#', '.');
    return anchor;
}

QUrl HelpTopicUrl(const QUrl& guide, std::string_view topic)
{
    QUrl url = guide;
    url.setFragment(QString::fromStdString(HelpTopicAnchor(topic)));
    return url;
}

namespace
{

/// Lower-case letters and digits, with '_' for everything else.
std::string TopicWord(std::string_view text)
{
    std::string word;
    for (const char c : text)
    {
        // The casts matter because isalnum and tolower are undefined for negative char values.
        // Runs are not merged: "Fan: Low" becomes "fan__low".
        word += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : '_';
    }
    return word;
}

} // namespace

std::string PropertyGroupTopic(std::string_view typeName)
{
    return "properties." + TopicWord(typeName);
}

std::string PropertyGroupTopic(std::string_view typeName, std::string_view group)
{
    return PropertyGroupTopic(typeName) + "." + TopicWord(group);
}

std::string SharedPropertyGroupTopic(std::string_view group)
{
    return "properties.shared." + TopicWord(group);
}

bool GuideHasTopic(const QUrl& guide, std::string_view topic)
{
    if (!guide.isLocalFile())
    {
        return true;
    }
    QFile file(guide.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
    {
        return false;
    }
    // The closing quote makes the match exact, so "properties.fan" is not found in
    // id="properties.fan.gusting".
    const std::string anchor = "id=\"" + HelpTopicAnchor(topic) + "\"";
    return file.readAll().contains(QByteArray::fromStdString(anchor));
}

std::string PropertyGroupHelpTopic(const QUrl& guide, std::string_view typeName,
                                   std::string_view group)
{
    // The order sets the priority. For a guide that is not a local file the first key wins, since
    // GuideHasTopic accepts it unread.
    for (const std::string& topic :
         {PropertyGroupTopic(typeName, group), SharedPropertyGroupTopic(group)})
    {
        if (GuideHasTopic(guide, topic))
        {
            return topic;
        }
    }
    return PropertyGroupTopic(typeName);
}
