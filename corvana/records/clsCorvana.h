#pragma once

#include <QString>

// One contact: its record string, fields 1 to 14 joined by TAB, then the
// associated files as title/path pairs. Every field read parses the string
// again; nothing is cached.
class clsCorvana {
public:
    clsCorvana() = default;
    explicit clsCorvana(QString address)
        : m_address(std::move(address))
    {
    }

    const QString &Address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    QString Name() const;
    QString AddressLine1() const;
    QString AddressLine2() const;
    QString AddressLine3() const;
    QString AddressLine4() const;
    QString Telephone() const;
    QString Telefax() const;
    QString HomeTelephone() const;
    QString Modem() const;
    QString Email1() const;
    QString Email2() const;
    QString URL1() const;
    QString URL2() const;
    QString Comment() const;

private:
    QString m_address;
};

// The record string of a deleted contact.
inline const QString DeletedRecord = QStringLiteral("*");

// Field numbers of the fourteen fixed fields.
enum ContactField : qint16 {
    FieldName = 1,
    FieldAddressLine1,
    FieldAddressLine2,
    FieldAddressLine3,
    FieldAddressLine4,
    FieldTelephone,
    FieldTelefax,
    FieldHomeTelephone,
    FieldModem,
    FieldEmail1,
    FieldEmail2,
    FieldURL1,
    FieldURL2,
    FieldComment,
};
constexpr int FixedFieldCount = 14;
