#pragma once

#include "platform/XmlElement.h"
#include "remote/IMarvoss.h"

#include <QList>
#include <QString>

// The paths and XML bodies of the editing, sharing and administration requests that take
// more than a line to form. Records are never changed here, except the preference values of
// userPreferences; elements of records go into a body as copies, so that building a body
// never moves a record's element out of the tree it belongs to.
class RequestBodies
{
public:
    // The record's element as getXML writes it, with its loaded children.
    static XmlElement::Ptr withChildren(const IMarvoss::AssetPtr &asset);
    // The record's element as clone(false) writes it: no child `file` elements.
    static XmlElement::Ptr withoutChildren(const IMarvoss::AssetPtr &asset);
    // A `files` element holding each asset's element in order; empty entries are skipped.
    static XmlElement::Ptr files(const IMarvoss::Assets &assets, bool withChildren);

    // The album href + "/trash" of the first asset that lies in an album, else the batch
    // trash path.
    static QString trashPath(const IMarvoss::Assets &assets);
    // The album zip path when an asset is an album or lies in one, else the file zip path.
    static QString downloadPath(const IMarvoss::Assets &assets);
    // One body per request of an album addition, in sending order: each folder's own
    // element, then one `files` element with every other asset when there is one.
    static QList<XmlElement::Ptr> albumAdditions(const IMarvoss::Assets &assets);
    // The `files` element that puts the assets at the index of the album's child list,
    // anchored before the child at the index, or after the last child when the index lies
    // past it. Null when there is no loaded child to anchor to.
    static XmlElement::Ptr albumOrder(const AlbumVO &album, const IMarvoss::Assets &assets, qint32 index);

    // The `jobRequest` element of a backup job.
    static XmlElement::Ptr backupJob(const BackupJobVO &job);
    // The `file` element that schedules the job's operation on one node.
    static XmlElement::Ptr backupSchedule(const BackupJobVO &job);

    // Writes each pair's value into its preference, then a `preferences` element with a
    // copy of each preference's element.
    static XmlElement::Ptr userPreferences(const IMarvoss::PreferencePairs &pairs);
    // A `preferences` element with a copy of each preference's element, the pair's value
    // set on the copy; the preferences stay as they are.
    static XmlElement::Ptr serverPreferences(const IMarvoss::PreferencePairs &pairs);
    // The base + "/prefs", followed by "/" + the category of the last pair when there is one.
    static QString serverPreferencesPath(const QString &serverConfigURI, const IMarvoss::PreferencePairs &pairs);

    RequestBodies() = delete;
};
