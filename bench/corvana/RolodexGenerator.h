/*
 * Builds tab-separated contact records from one seeded random generator and can write a batch of
 * them to a file. contact() assembles a single record from the name, town and street tables and
 * from phone(). writeFile() calls contact() for the numbers 0 up to the count, encodes each
 * record, ends it with CR LF and writes the bytes in blocks. Every random draw comes from m_random
 * in a fixed order, so the same seed and the same calls always produce the same file.
 */
#pragma once

// Makes rolodex files that look like real ones: fourteen fields per
// contact, names that repeat, some contacts with associated files, and
// accented letters stored in Windows-1252 as the original program wrote them.

#include "corvana/records/TextCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

class RolodexGenerator {
public:
    // The fixed default seed makes every benchmark run read identical data. A caller that wants a
    // different but still repeatable set passes its own seed.
    explicit RolodexGenerator(quint32 seed = 1994)
        : m_random(seed)
    {
    }

    // One contact record string.
    QString contact(qint64 number)
    {
        // The tables are static, so pick() can return references into them that stay valid after
        // contact() returns.
        static const QStringList firstNames = {
            "Anna",   "Zoë",   "José",      "François", "Jürgen", "Søren", "Ángel",   "Mary",   "John",   "Chloé",
            "Björn",  "Inês",  "Noël",      "Renée",    "Peter",  "Susan", "Michael", "Linda",  "Óscar",  "Hélène",
            "Thomas", "Sarah", "David",     "Emma",     "Lars",   "Åsa",   "Kenji",   "Fatima", "Giulia", "Pablo",
            "Ingrid", "Olaf",  "Magdalena", "Dmitri",   "Aisha",  "Liam",  "Noah",    "Olivia", "Mia",    "Lucas"};
        static const QStringList lastNames = {
            "Müller",  "Smith",    "García",    "Johansson", "Dubois",   "Rossi",   "Nováková", "Jensen",
            "O'Brien", "Schröder", "Fernández", "Martin",    "Brown",    "Wilson",  "Taylor",   "Øster",
            "Lefèvre", "Weiß",     "Andersson", "Nielsen",   "Kowalski", "Bianchi", "Lopez",    "Murphy",
            "Walsh",   "Hoffmann", "Fischer",   "Bäcker",    "Carvalho", "Santos",  "Silva",    "Costa",
            "Moreau",  "Laurent",  "Girard",    "Bonnet",    "Dupont",   "Lambert", "Fontaine", "Chevalier",
            "Kelly",   "Byrne",    "Ryan",      "Doyle",     "Lynch",    "Jones",   "Davies",   "Evans",
            "Thomas",  "Roberts",  "Hughes",    "Lewis",     "Morgan",   "Young",   "Clarke",   "King",
            "Wright",  "Green",    "Baker",     "Hall",      "Wood",     "Harris",  "Jackson",  "White"};
        static const QStringList towns = {"München", "Zürich", "Genève", "Malmö",      "København", "Dublin",
                                          "London",  "Paris",  "Lyon",   "Kraków",     "Córdoba",   "Málaga",
                                          "Porto",   "Tromsø", "Köln",   "Düsseldorf", "Boston",    "Québec"};
        static const QStringList streets = {
            "Hauptstraße", "Rue de la Paix", "Main Street", "Calle Mayor",   "Kungsgatan",
            "Høgevej",     "Via Roma",       "Église Road", "Bahnhofstraße", "Avenida da Liberdade"};

        // 40 first names, 64 surnames and 26 initials allow 66,560 different names, so large files
        // repeat names often. The contact number appears only in the web address, never in the
        // name.
        const QString &first = pick(firstNames);
        const QString &last = pick(lastNames);
        const QChar initial(u'A' + m_random.bounded(26));
        const QString name = last + ", " + first + " " + initial + ".";
        const QString town = pick(towns);
        // Lower-cases the name and removes spaces and apostrophes: "Anna" and "O'Brien" become
        // "anna.obrien". Accented letters are kept.
        const QString mailName = QString(first + "." + last).toLower().replace(' ', "").replace('\'', "");

        QStringList fields;
        fields.reserve(20);
        // The base record always has fourteen fields, empty ones included, so every field keeps
        // its position. The optional fields appear with odds of one in four (c/o), one in three
        // (second phone, note) and one in five (work e-mail).
        fields << name // Name
               << QStringLiteral("%1 %2").arg(pick(streets)).arg(1 + m_random.bounded(200))
               << (m_random.bounded(4) == 0 ? QStringLiteral("c/o Café Noir") : QString())
               << QStringLiteral("%1 %2").arg(10000 + m_random.bounded(89999)).arg(town) << QString() // AddressLine4
               << phone() << (m_random.bounded(3) == 0 ? phone() : QString()) << phone() << QString() // Modem
               << mailName + "@example.com" << (m_random.bounded(5) == 0 ? mailName + "@work.example.org" : QString())
               << QStringLiteral("https://www.example.com/~%1").arg(number) << QString()
               << (m_random.bounded(3) == 0 ? QStringLiteral("Met at the trade fair in %1; prefers e-mail.").arg(town)
                                            : QString());
        // One contact in ten gets one to three extra pairs of fields, each a title followed by a
        // command line that opens a document.
        if (m_random.bounded(10) == 0) {
            for (int k = 1 + m_random.bounded(3); k > 0; --k) {
                // Three draws are evaluated here. Moving or adding draws changes every contact
                // generated after this one.
                fields << QStringLiteral("Letter %1").arg(m_random.bounded(1000))
                       << QStringLiteral("/usr/bin/libreoffice /home/user/Documents/Brief an %1 %2.odt")
                              .arg(last)
                              .arg(m_random.bounded(100));
            }
        }
        // A tab inside a field would shift all the fields after it. None of the tables or
        // templates contain one.
        return fields.join('\t');
    }

    // Writes `contacts` contacts in Windows-1252 with CR LF line ends.
    // Returns the file's size, or -1 when it could not be written.
    qint64 writeFile(const QString &path, qint64 contacts)
    {
        QFile file(path);
        // On failure nothing is written and -1 is returned.
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        QByteArray block;
        for (qint64 i = 0; i < contacts; ++i) {
            // When a record cannot be encoded in Windows-1252, the method stops and returns -1.
            // The blocks already written stay in the file.
            if (!appendWindows1252(contact(i), block))
                return -1;
            block.append("\r\n");
            // Writes once more than 1 MiB has collected, so memory use stays bounded even for a
            // million contacts.
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        // Writes the remainder. With zero contacts the block is empty and the size returned is 0.
        file.write(block);
        return file.size();
    }

private:
    // bounded(n) yields 0 to n-1, which is always a valid index into a non-empty list.
    const QString &pick(const QStringList &list) { return list.at(m_random.bounded(int(list.size()))); }
    QString phone()
    {
        // Numbers are not zero-padded, so their lengths vary: draws of 44, 7 and 123456 give "+44
        // 7 123456". The country code runs from 1 to 98.
        return QStringLiteral("+%1 %2 %3")
            .arg(1 + m_random.bounded(98))
            .arg(m_random.bounded(1000))
            .arg(m_random.bounded(10000000));
    }

    // Shared by contact(), pick() and phone(). Each call advances it.
    QRandomGenerator m_random;
};
