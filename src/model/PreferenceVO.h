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
    static const QString LIST_TYPE;
    static const QString BUTTON_TYPE;
    static const QString STRING_TYPE;
    static const QString BIGSTRING_TYPE;
    static const QString NUMBER_TYPE;
    static const QString DATE_TYPE;
    static const QString TIME_TYPE;
    static const QString BOOLEAN_TYPE;
    static const QString LABEL_TYPE;
    static const QString RELATEDPARENT_TYPE;
    static const QString RELATEDCHILD_TYPE;

    static const QString LANDING_PAGE_URL;
    static const QString LANDING_PAGE_BG_POSITION;
    static const QString DEFAULT_ALBUM_SHARING_FAMILY;
    static const QString DEFAULT_ALBUM_SHARING_DMA;
    static const QString SHARE_FROM_EMAIL;
    static const QString LOCALE;
    static const QString DRUVEL_SERVICES_LAST_UPDATE;
    static const QString DRUVEL_PHOTOSERVICE_LOGIN_DNA;
    static const QString DRUVEL_PHOTOSERVICE_PROMPT_DNA;
    static const QString DRUVEL_KINSASHARING_PROMPT_DNA;
    static const QString DRUVEL_SHOW_PHOTOSERVICE_ALERT;
    static const QString LAST_FOLDER_SORT_SELECTED;
    static const QString LAST_ALBUM_SORT_SELECTED;
    static const QString HELP_TIPS_DND;
    static const QString HELP_TIPS_LAST;
    static const QString SAVE_AUDIO_POSITION;
    static const QString MARVOSS_NAME_PREFERENCE;
    static const QString NO_CS_PREFERENCE;
    static const QString BACKUP_WELCOME_DIALOG_PROMPT_DNA;
    static const QString UNSUPPORTED_VIDEO_PROMPT;
    static const QString DISK_SPACE_ALERT_DNA;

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
