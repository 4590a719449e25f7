#pragma once

// What the tests of the pictures and site pages share: two identities, and the builder's messages
// as it prints them.

#include "builder/event/diagnostics.h"
#include "builder/event/event.h"
#include "builder/read/identity.h"

#include <QStringList>

namespace testbuilder {

// The errors, then the warnings.
inline QStringList messagesOf(const builder::Diagnostics& diagnostics)
{
    QStringList texts;
    for (const auto& list : {diagnostics.errors(), diagnostics.warnings()})
        for (const builder::Diagnostic& diagnostic : list)
            texts << QString::fromStdString(diagnostic.text());
    return texts;
}

// The sample event's identity, read from proceedings/evento.conf as the builder reads it.
inline builder::EventIdentity sampleIdentity()
{
    builder::Diagnostics diagnostics;
    const builder::EventIdentity identity =
        builder::readIdentityFile(QT_TESTCASE_SOURCEDIR "/../../proceedings/evento.conf", "evento.conf", diagnostics);
    if (diagnostics.hasErrors())
        qFatal("%s", diagnostics.errors().front().text().c_str());
    return identity;
}

// A made-up event unlike the sample in every text.
inline builder::EventIdentity madeUpIdentity()
{
    return {
        .name = "Simpósio Nacional de Ciência do Solo",
        .edition = "12",
        .acronym = "XII SNCS",
        .city = "Porto Claro",
        .place = "Porto Claro (SC)",
        .firstDay = "2025-09-30",
        .lastDay = "2025-10-02",
        .isbn = "978-85-0000-000-0",
        .more = {{"organizadores", "SBCS - Sociedade Brasileira de Ciência do Solo"},
                 {"patrocinadores", "Fundo Terra; Agro Leste - Cooperativa do Leste; IPS - Instituto de Pesquisa do Sul; "
                                    "Banco Rural"}},
    };
}

} // namespace testbuilder
