/*
 * Each accessor returns one TAB-separated field of the record string by its field number, through
 * Delimiter(), so every call parses the string again.
 */
#include "corvana/records/clsCorvana.h"

#include "corvana/records/FieldToolkit.h"

QString clsCorvana::Name() const
{
    // Field numbers start at 1 with the name, so field 1 is the part before the first TAB.
    return Delimiter(m_address, TAB, FieldName);
}
QString clsCorvana::AddressLine1() const
{
    return Delimiter(m_address, TAB, FieldAddressLine1);
}
QString clsCorvana::AddressLine2() const
{
    return Delimiter(m_address, TAB, FieldAddressLine2);
}
QString clsCorvana::AddressLine3() const
{
    return Delimiter(m_address, TAB, FieldAddressLine3);
}
QString clsCorvana::AddressLine4() const
{
    return Delimiter(m_address, TAB, FieldAddressLine4);
}
QString clsCorvana::Telephone() const
{
    return Delimiter(m_address, TAB, FieldTelephone);
}
QString clsCorvana::Telefax() const
{
    return Delimiter(m_address, TAB, FieldTelefax);
}
QString clsCorvana::HomeTelephone() const
{
    return Delimiter(m_address, TAB, FieldHomeTelephone);
}
QString clsCorvana::Modem() const
{
    return Delimiter(m_address, TAB, FieldModem);
}
QString clsCorvana::Email1() const
{
    return Delimiter(m_address, TAB, FieldEmail1);
}
QString clsCorvana::Email2() const
{
    return Delimiter(m_address, TAB, FieldEmail2);
}
QString clsCorvana::URL1() const
{
    return Delimiter(m_address, TAB, FieldURL1);
}
QString clsCorvana::URL2() const
{
    return Delimiter(m_address, TAB, FieldURL2);
}
QString clsCorvana::Comment() const
{
    // The comment is field 14, the last fixed field; the associated files come after it and have
    // no accessor here.
    return Delimiter(m_address, TAB, FieldComment);
}
