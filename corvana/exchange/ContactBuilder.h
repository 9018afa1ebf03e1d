#pragma once

#include "corvana/associations/Associations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// A contact as the exchange formats see it: the fourteen fields of a
// record and its associated files.
struct ContactFields {
    std::array<QString, 14> fields; // index 0 is the Name (field 1)
    QList<Association> files;

    QString &operator[](int field) { return fields[size_t(field - 1)]; }
    const QString &operator[](int field) const { return fields[size_t(field - 1)]; }

    // The record string: fourteen fields joined by TAB, then TAB title TAB
    // command line for each associated file, as the contact window stores it.
    QString record() const;
    // The fields and files of a record string as the contact window shows
    // them: fields and titles without the spaces at their ends, command
    // lines without their leading spaces.
    static ContactFields fromRecord(const QString &record);
};

// The record string as the contact window would store it again: what an
// import can give back. A record that differs from it (spaces at the ends
// of a field, fewer than fourteen fields) travels whole in a vCard.
QString canonicalRecord(const QString &record);

// The contact as a card's or row's properties give it back: a second
// e-mail or web address without a first comes back as the first.
ContactFields asExchanged(ContactFields contact);
// True when asExchanged would leave the contact as it is.
bool exchangedInPlace(const ContactFields &contact);

// A value as a field holds it: line breaks and TABs become spaces, and the
// spaces at its ends go.
QString asFieldValue(const QString &value);

enum class PhoneKind { WorkVoice, WorkFax, HomeVoice, Modem, Other };

// Gathers what a vCard or a CSV row holds and maps it to the fourteen
// fields. Every mapping rule lives here, so both formats map alike:
// - Name: the formatted name, else the name parts as "Last, First", else
//   the organisation. An organisation beside a person's name goes to
//   Comment.
// - The first postal address fills AddressLine1-4 (lines beyond the fourth
//   are joined into the fourth with ", "); later ones go to Comment.
// - Work voice, work fax, home voice and modem numbers fill Telephone,
//   Telefax, HomeTelephone and Modem; a second number of a kind and every
//   other number go to Comment.
// - The first two e-mail addresses fill Email1/Email2, the first two web
//   addresses URL1/URL2; further ones go to Comment.
// - Notes fill Comment; whatever has no field of its own follows them as
//   "Label: value", items separated by "; ".
class ContactBuilder {
public:
    void setFormattedName(const QString &name);
    void setNameParts(const QString &last, const QString &first, const QString &middle = QString());
    void setOrganisation(const QString &organisation);
    // `lines` of one postal address, empty lines inside kept, so that the
    // lines of a written address come back in their places.
    void addAddress(const QStringList &lines, const QString &label = QStringLiteral("Address"));
    void addPhone(PhoneKind kind, const QString &number, const QString &label);
    void addEmail(const QString &address, const QString &label = QStringLiteral("E-mail"));
    void addUrl(const QString &url, const QString &label = QStringLiteral("URL"));
    void addNote(const QString &note);
    void addToComment(const QString &label, const QString &value);
    void addFile(const QString &title, const QString &commandLine);

    bool isEmpty() const;
    ContactFields build() const;
    // Values that went to Comment as "Label: value".
    int commentItems() const { return int(commentOverflow().size()); }

private:
    QString name() const;
    QStringList commentOverflow() const;
    bool fill(int field, const QString &value);

    ContactFields m_contact;
    QString m_formattedName;
    QString m_last, m_first, m_middle;
    QString m_organisation;
    bool m_hasAddress = false;
    QStringList m_notes;
    QStringList m_overflow;
};
