#include "fastest.h"

namespace bench::fastest {

// From the matching names through their links to the papers: the LIKE runs once per author.
const std::string searchByAuthor =
    "select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME\n"
    "from PROC_TRAB_AUTORES PTA, TRABALHOS T, AUTORES A, TRAB_AUTOR TA, CAT_TRABALHOS C, FORMA_TRABALHOS FT\n"
    "where PTA.ID_TRA = T.ID_TRA and T.ID_FMT = FT.ID_FMT and C.LNG = 'P' and T.ID_TRA = TA.ID_TRA\n"
    "  and A.ID_AUT = TA.ID_AUT and T.ID_CTT = C.ID_CTT and T.STATUS = 'S'\n"
    "  and A.NOME like cast(? as varchar(8191))\n"
    "group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME\n"
    "plan sort (join (A natural, TA index (FK_TRAB_AUTOR_AUTOR), T index (PK_TRABALHOS),\n"
    "  PTA index (PK_PROC_TRAB_AUTORES), FT index (PK_FORMA_TRABALHOS), C index (PK_CAT_TRABALHOS)))";

// Each paper tested for one link to an existing author: the sort holds a row per paper, not
// one per link.
const std::string searchAll =
    "select T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME\n"
    "from PROC_TRAB_AUTORES PTA, TRABALHOS T, CAT_TRABALHOS C, FORMA_TRABALHOS FT\n"
    "where PTA.ID_TRA = T.ID_TRA and T.ID_FMT = FT.ID_FMT and C.LNG = 'P' and T.ID_CTT = C.ID_CTT\n"
    "  and T.STATUS = 'S'\n"
    "  and exists (select 1 from TRAB_AUTOR TA, AUTORES A where T.ID_TRA = TA.ID_TRA and A.ID_AUT = TA.ID_AUT)\n"
    "group by T.TITULO, T.ID_TRA, C.NOME_CAT, PTA.AUTORES, FT.NOME";

const std::string searchAllCount = "select count(*) from (" + searchAll + ")";

// The names in their index's order, each tested for a shown paper: the first row comes at once.
const std::string authors =
    "select A.NOME from AUTORES A\n"
    "where exists (select 1 from TRAB_AUTOR TA, TRABALHOS T\n"
    "              where A.ID_AUT = TA.ID_AUT and T.ID_TRA = TA.ID_TRA and T.STATUS = 'S')\n"
    "group by A.NOME\n"
    "plan (A order IX_AUTORES_NOME)";

const std::string authorsFromTheEnd =
    "select A.NOME from AUTORES A\n"
    "where exists (select 1 from TRAB_AUTOR TA, TRABALHOS T\n"
    "              where A.ID_AUT = TA.ID_AUT and T.ID_TRA = TA.ID_TRA and T.STATUS = 'S')\n"
    "group by A.NOME\n"
    "plan (A order IX_AUTORES_NOME_DESC)\n"
    "order by A.NOME desc";

// The papers in the title index's order: no sort of every row.
const std::string titleList =
    "select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME\n"
    "from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT\n"
    "where P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT and P.STATUS = 'S'\n"
    "plan join (P order IX_PROC_TRAB_AUTORES_TITULO, C index (PK_CAT_TRABALHOS), FT index (PK_FORMA_TRABALHOS))\n"
    "order by P.TITULO";

} // namespace bench::fastest
