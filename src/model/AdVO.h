/*
 * Stores the values of one advertisement page and hands them back unchanged. Although the class
 * derives from EventDispatcher, its setters just assign: they don't compare, check ranges or
 * announce a change, so code that displays an ad can't rely on them for an update.
 */
#pragma once

#include "model/EventDispatcher.h"

#include <QMetaType>
#include <QString>

#include <memory>

// The descriptor of one advertisement page. Plain fields; the numbers are -1 when not given.
class AdVO : public EventDispatcher
{
public:
    // Only display has no default. Being explicit, the constructor keeps a bare bool from turning
    // into an AdVO unnoticed.
    explicit AdVO(bool display, double id = -1, QString contentHref = {}, QString linkHref = {},
                  double width = -1, double height = -1, QString type = {}, double duration = -1)
        : m_display(display), m_id(id), m_contentHref(std::move(contentHref)), m_linkHref(std::move(linkHref)),
          m_width(width), m_height(height), m_type(std::move(type)), m_duration(duration)
    {
    }

    bool display() const { return m_display; }
    void setDisplay(bool v) { m_display = v; }
    double id() const { return m_id; }
    void setId(double v) { m_id = v; }
    QString contentHref() const { return m_contentHref; }
    void setContentHref(const QString &v) { m_contentHref = v; }
    QString linkHref() const { return m_linkHref; }
    void setLinkHref(const QString &v) { m_linkHref = v; }
    double width() const { return m_width; }
    void setWidth(double v) { m_width = v; }
    double height() const { return m_height; }
    void setHeight(double v) { m_height = v; }
    QString type() const { return m_type; }
    void setType(const QString &v) { m_type = v; }
    double duration() const { return m_duration; }
    void setDuration(double v) { m_duration = v; }

private:
    bool m_display;
    double m_id;
    QString m_contentHref;
    QString m_linkHref;
    double m_width;
    double m_height;
    QString m_type;
    double m_duration;
};

// The metatype is the shared pointer, so a QVariant holding an ad refers to the same object and
// not to a copy.
Q_DECLARE_METATYPE(std::shared_ptr<AdVO>)
