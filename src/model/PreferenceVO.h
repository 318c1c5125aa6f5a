/*
 * Gives typed access to one preference element. Getters read an attribute on each call and setters
 * write one, so the element is the only state and whoever shares it sees the same values. The
 * type, required and validation attributes together steer validate(), which hands non-empty texts
 * to one of three private checks. The constants supply the type texts it compares with, followed
 * by further fixed texts that it does not use.
 */
#pragma once

#include "model/ElementFields.h"
#include "model/ISerializable.h"
#include "platform/XmlElement.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

// One typed preference over its `preference` element (shared with the element it came in,
// so a change is seen by both). The client itself reads only "locale".
class PreferenceVO : public ElementFields, public ISerializable
{
public:
    // The type texts are compared exactly, case included. A list value is accepted without being
    // looked up among listValues().
    static inline const QString LIST_TYPE = QStringLiteral("list");
    // validate() has no branch for this type, so only an empty text can pass, and only when the
    // preference is not required.
    static inline const QString BUTTON_TYPE = QStringLiteral("button");
    static inline const QString STRING_TYPE = QStringLiteral("string");
    // Checked by the same rule as STRING_TYPE.
    static inline const QString BIGSTRING_TYPE = QStringLiteral("bigString");
    static inline const QString NUMBER_TYPE = QStringLiteral("number");
    static inline const QString DATE_TYPE = QStringLiteral("date");
    // Any text passes as a time; the validation attribute is not consulted.
    static inline const QString TIME_TYPE = QStringLiteral("time");
    static inline const QString BOOLEAN_TYPE = QStringLiteral("bool");
    // Treated by validate() like BUTTON_TYPE.
    static inline const QString LABEL_TYPE = QStringLiteral("label");
    // Both related types accept any non-empty text; relatedRule() plays no part in validate().
    static inline const QString RELATEDPARENT_TYPE = QStringLiteral("relatedListParent");
    static inline const QString RELATEDCHILD_TYPE = QStringLiteral("relatedListChild");

    // From here on the constants are not types, and validate() compares with none of them.
    static inline const QString LANDING_PAGE_URL = QStringLiteral("landing_page_bg_url");
    static inline const QString LANDING_PAGE_BG_POSITION = QStringLiteral("landing_page_bg_position");
    static inline const QString DEFAULT_ALBUM_SHARING_FAMILY = QStringLiteral("new_album_sharing_family");
    static inline const QString DEFAULT_ALBUM_SHARING_DMA = QStringLiteral("new_album_sharing_dma");
    static inline const QString SHARE_FROM_EMAIL = QStringLiteral("share_from_email");
    static inline const QString LOCALE = QStringLiteral("locale");
    static inline const QString DRUVEL_SERVICES_LAST_UPDATE = QStringLiteral("DruvelServicesLastUpdate");
    static inline const QString DRUVEL_PHOTOSERVICE_LOGIN_DNA = QStringLiteral("DruvelPhotoserviceLoginDNA");
    static inline const QString DRUVEL_PHOTOSERVICE_PROMPT_DNA = QStringLiteral("DruvelPhotoservicePromptDNA");
    static inline const QString DRUVEL_KINSASHARING_PROMPT_DNA = QStringLiteral("DruvelKinsaSharingPromptDNA");
    // The word order of the text differs from that of the constant, so search for both when
    // tracing its use.
    static inline const QString DRUVEL_SHOW_PHOTOSERVICE_ALERT = QStringLiteral("ShowDruvelPhotoserviceAlert");
    static inline const QString LAST_FOLDER_SORT_SELECTED = QStringLiteral("lastFolderSortSelected");
    static inline const QString LAST_ALBUM_SORT_SELECTED = QStringLiteral("lastAlbumSortSelected");
    static inline const QString HELP_TIPS_DND = QStringLiteral("helpTipsDND");
    static inline const QString HELP_TIPS_LAST = QStringLiteral("helpTipsLast");
    // The text shares no wording with the constant's name and cannot be derived from it.
    static inline const QString SAVE_AUDIO_POSITION = QStringLiteral("ResumeAudioPlayback");
    static inline const QString MARVOSS_NAME_PREFERENCE = QStringLiteral("marvoss_name");
    // ServerConfigVO has an attribute of the same name, which it reads as remote access being off.
    static inline const QString NO_CS_PREFERENCE = QStringLiteral("noCS");
    static inline const QString BACKUP_WELCOME_DIALOG_PROMPT_DNA = QStringLiteral("WelcomeBackupPromptDNA");
    static inline const QString UNSUPPORTED_VIDEO_PROMPT = QStringLiteral("unsupportedVideoPrompt");
    static inline const QString DISK_SPACE_ALERT_DNA = QStringLiteral("DiskSpaceWarningDNA");

    // Without an element the preference makes an empty `preference` element of its own.
    explicit PreferenceVO(XmlElement::Ptr element = nullptr);

    XmlElement::Ptr getXML() override { return m_objDef; }
    // Sends no change event, so observers of the single fields are not told when the new element
    // holds other values.
    void setXML(XmlElement::Ptr element);

    QString name() const { return getAttribute(u"name"); }
    // The first name is the attribute written, the second the property reported to observers.
    void setName(const QString &value) { setTextField(u"name", u"name", value); }
    QString value() const { return getAttribute(u"value"); }
    void setValue(const QString &value) { setTextField(u"value", u"value", value); }
    // There is no setter here; the type changes only through the element.
    QString type() const { return getAttribute(u"type"); }
    QString desc() const { return getAttribute(u"desc"); }
    QString category() const { return getAttribute(u"category"); }
    QString categoryID() const { return getAttribute(u"categoryID"); }
    void setCategoryID(const QString &value) { setTextField(u"categoryID", u"categoryID", value); }
    // Its form depends on the type: a range such as 1|100 for numbers and dates, a pattern for
    // strings, or #csv# followed by a pattern that each comma-separated piece must match.
    QString validation() const { return getAttribute(u"validation"); }
    // validate() answers only yes or no, so a caller that wants to show this text fetches it
    // separately.
    QString validationMessage() const { return getAttribute(u"validationMessage"); }
    bool sort() const;
    QString sortOn() const { return getAttribute(u"sortOn"); }
    // The leading integer; NaN when the attribute holds no digits.
    double weight() const;
    bool required() const;
    void setRequired(bool value);
    // The raw text of the attribute that required() interprets as a flag.
    QString requiredAsStr() const { return getAttribute(u"required"); }
    QString permission() const { return getAttribute(u"permission"); }
    QString relatedRule() const { return getAttribute(u"relatedRule"); }
    void setRelatedRule(const QString &value) { setTextField(u"relatedRule", u"relatedRule", value); }
    QString handler() const { return getAttribute(u"handler"); }
    void setHandler(const QString &value) { setTextField(u"handler", u"handler", value); }
    bool reloadRequired() const;
    // Returned as text, like visible(); turning it into a flag is left to the caller.
    QString editable() const { return getAttribute(u"editable"); }
    QString visible() const { return getAttribute(u"visible"); }
    // The choices of a list preference: the `value` children.
    std::vector<XmlElement::Ptr> listValues() const;

    // Whether a value the user typed is acceptable for this preference.
    bool validate(const QString &text) const;

protected:
    // Returns the member by reference, so the field helpers work on whichever element setXML()
    // stored last.
    const XmlElement::Ptr &fieldElement() const override { return m_objDef; }

private:
    // The three checks expect a non-empty text, because validate() has already dealt with the
    // empty one.
    bool validateNumber(const QString &text) const;
    bool validateString(const QString &text) const;
    bool validateDate(const QString &text) const;

    // Filled by the constructor even when it is given null; setXML() can make it null later.
    XmlElement::Ptr m_objDef;
};

using PreferenceList = QList<std::shared_ptr<PreferenceVO>>;

// Lets the shared pointer be carried in a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<PreferenceVO>)
