#pragma once

// What the builder's tests share: two identities and the builder's messages as it prints them.

#include "builder/diagnostics.h"
#include "builder/event.h"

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

// The sample event's identity, as proceedings/evento.conf gives it.
inline builder::EventIdentity sampleIdentity()
{
    return {
        .name = "Congresso Brasileiro de Agroecologia e Ambiente",
        .edition = "7",
        .acronym = "VII CBAA",
        .city = "Santa Aurora",
        .place = "Santa Aurora (RS)",
        .firstDay = "2011-10-18",
        .lastDay = "2011-10-21",
        .isbn = "",
        .more = {{"organizadores", "ABAA - Associação Brasileira de Agroecologia; UFVS - Universidade Federal do "
                                   "Vale Sereno"},
                 {"patrocinadores", "FAPEV - Fundação de Amparo à Pesquisa do Vale; Semente Viva - Cooperativa "
                                    "Agroindustrial; Instituto Raiz - Pesquisa e Extensão Rural"},
                 {"lema", "Saberes que cultivam o futuro"}},
    };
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
