#!/usr/bin/env python3
"""The sample event: VII Congresso Brasileiro de Agroecologia e Ambiente.

    generate.py     write trabalhos.csv, programa.csv and evento.conf beside this file, and the
                    full papers of a few of the papers in pdf/

They are the proceedings builder's input, as an organiser's spreadsheets would save them. The
event is built from a fixed seed with a generator of our own, so every run on every Python 3
gives the same files.
"""

import csv
import datetime
import io
import pathlib
import string
import sys
import textwrap

HERE = pathlib.Path(__file__).resolve().parent

FIRST_DAY = datetime.date(2011, 10, 18)

AUTHOR_SEPARATOR = "; "


class Rng:
    """xorshift64*: Python's own generator may change between versions, this one never does."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = seed & self.MASK or 1

    def next(self):
        x = self.state
        x ^= x >> 12
        x ^= (x << 25) & self.MASK
        x ^= x >> 27
        self.state = x
        return (x * 0x2545F4914F6CDD1D) & self.MASK

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def chance(self, percent):
        return self.below(100) < percent

    def choice(self, items):
        return items[self.below(len(items))]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]

    def sample(self, items, count):
        pool = list(items)
        self.shuffle(pool)
        return pool[:count]


# --- Vocabulary -------------------------------------------------------------------------------

def crop(name, article):
    return {"n": name, "d": f"{article} {name}"}


GRAINS = [crop("milho", "do"), crop("soja", "da"), crop("feijão-caupi", "do"),
          crop("feijão comum", "do"), crop("arroz de terras altas", "do"), crop("trigo", "do"),
          crop("sorgo granífero", "do"), crop("girassol", "do"), crop("amendoim", "do"),
          crop("milheto", "do"), crop("cevada", "da"), crop("aveia-branca", "da")]
CROPS = GRAINS + [crop("café arábica", "do"), crop("cana-de-açúcar", "da"),
                  crop("mandioca", "da"), crop("tomate", "do"), crop("alface", "da"),
                  crop("algodoeiro", "do"), crop("batata-doce", "da"), crop("cebola", "da"),
                  crop("bananeira", "da"), crop("maracujá-amarelo", "do")]
FRUITING = [crop("tomate", "do"), crop("pimentão", "do"), crop("maracujá-amarelo", "do"),
            crop("morangueiro", "do"), crop("mamoeiro", "do"), crop("abacaxizeiro", "do"),
            crop("meloeiro", "do"), crop("pepino", "do")]
SEEDLINGS = ["alface", "tomateiro", "pimentão", "couve-flor", "maracujazeiro", "mamoeiro",
             "cafeeiro", "berinjela", "rúcula", "pitangueira"]
SOILS = ["Latossolo Vermelho", "Latossolo Vermelho-Amarelo", "Argissolo Vermelho-Amarelo",
         "Neossolo Quartzarênico", "Cambissolo Háplico", "Nitossolo Vermelho",
         "Planossolo Háplico", "Gleissolo Melânico"]
MANAGEMENTS = ["plantio direto", "preparo convencional", "integração lavoura-pecuária",
               "pastagem degradada", "cultivo mínimo", "sistema agroflorestal",
               "cultivo de eucalipto", "cultivo de cana-de-açúcar com queima"]
GOOD_MANAGEMENTS = ["plantio direto", "integração lavoura-pecuária",
                    "integração lavoura-pecuária-floresta", "sistema agroflorestal",
                    "pastagem bem manejada"]
REGIONS = ["no Cerrado mineiro", "no oeste baiano", "no Sul de Minas Gerais",
           "no Recôncavo Baiano", "no Planalto Catarinense", "na Zona da Mata pernambucana",
           "no norte fluminense", "no sudoeste goiano", "na região dos Campos Gerais",
           "no semiárido paraibano", "no Vale do Jequitinhonha", "no norte do Paraná",
           "no sul do Espírito Santo", "no Triângulo Mineiro", "na Baixada Maranhense",
           "no Vale do Ribeira"]
INPUTS = ["calcário dolomítico", "gesso agrícola", "fosfato natural reativo", "pó de basalto",
          "lodo de esgoto", "cama de frango", "biocarvão de casca de arroz", "vinhaça",
          "termofosfato magnesiano", "composto orgânico"]
NUTRIENT_PAIRS = [("potássio", "boro"), ("nitrogênio", "enxofre"), ("fósforo", "zinco"),
                  ("cálcio", "magnésio"), ("potássio", "cobre"), ("magnésio", "boro")]
FERTILISATIONS = ["adubação orgânica", "adubação mineral", "adubação verde com crotalária",
                  "inoculação com Azospirillum brasilense", "aplicação de dejetos de suínos",
                  "aplicação de biofertilizante"]
SEASONS = ["primeira safra", "segunda safra", "semeadura tardia", "cultivo de inverno",
           "cultivo de sequeiro"]
FRUIT_TREATMENTS = ["doses de potássio", "lâminas de irrigação", "tipos de cobertura do solo",
                    "sistemas de condução", "adubação com biofertilizante",
                    "densidades de plantio", "doses de cálcio via fertirrigação"]
SUBSTRATES = ["fibra de coco", "casca de arroz carbonizada", "vermicomposto",
              "resíduos de poda urbana compostados", "bagaço de cana", "esterco bovino curtido"]
GENEBANKS = ["da Estação Experimental de Serra Clara", "do Instituto Agronômico do Planalto",
             "da Universidade Federal do Vale Verde", "de agricultores guardiões de sementes"]
BREEDING_GOALS = [("tolerância à seca", "à tolerância à seca"),
                  ("resistência a doenças foliares", "à resistência a doenças foliares"),
                  ("precocidade", "à precocidade"),
                  ("teor de proteína nos grãos", "ao aumento do teor de proteína nos grãos"),
                  ("tolerância ao alumínio", "à tolerância ao alumínio"),
                  ("arquitetura de plantas", "à melhoria da arquitetura de plantas")]


def pest(name, article, scientific, host):
    return {"n": name, "d": f"{article} {name}", "sci": scientific, "host": host}


PESTS = [pest("lagarta-do-cartucho", "da", "Spodoptera frugiperda", "milho"),
         pest("percevejo-marrom", "do", "Euschistus heros", "soja"),
         pest("mosca-branca", "da", "Bemisia tabaci", "tomate"),
         pest("broca-do-café", "da", "Hypothenemus hampei", "café arábica"),
         pest("bicudo-do-algodoeiro", "do", "Anthonomus grandis", "algodão"),
         pest("traça-do-tomateiro", "da", "Tuta absoluta", "tomate"),
         pest("cigarrinha-das-pastagens", "da", "Deois flavopicta", "braquiária"),
         pest("pulgão-da-couve", "do", "Brevicoryne brassicae", "couve"),
         pest("ácaro-rajado", "do", "Tetranychus urticae", "morangueiro"),
         pest("lagarta-falsa-medideira", "da", "Chrysodeixis includens", "soja"),
         pest("broca-da-cana", "da", "Diatraea saccharalis", "cana-de-açúcar"),
         pest("mosca-das-frutas", "da", "Anastrepha fraterculus", "goiabeira")]
NATURAL_ENEMIES = ["Trichogramma pretiosum", "Chrysoperla externa", "Orius insidiosus",
                   "Telenomus podisi", "Cotesia flavipes", "joaninhas predadoras"]
PEAK_PERIODS = ["dezembro e janeiro", "fevereiro e março", "setembro e outubro",
                "outubro e novembro", "maior estiagem"]


def disease(name, gender, scientific, host):
    of, to, the = ("da", "à", "a") if gender == "f" else ("do", "ao", "o")
    return {"n": name, "d": f"{of} {name}", "a": f"{to} {name}", "o": f"{the} {name}",
            "sci": scientific, "host": host}


DISEASES = [disease("ferrugem-asiática", "f", "Phakopsora pachyrhizi", crop("soja", "da")),
            disease("antracnose", "f", "Colletotrichum lindemuthianum",
                    crop("feijão comum", "do")),
            disease("requeima", "f", "Phytophthora infestans", crop("tomate", "do")),
            disease("sigatoka-amarela", "f", "Mycosphaerella musicola",
                    crop("bananeira", "da")),
            disease("mofo-branco", "m", "Sclerotinia sclerotiorum", crop("soja", "da")),
            disease("brusone", "f", "Pyricularia oryzae", crop("arroz irrigado", "do")),
            disease("cercosporiose", "f", "Cercospora coffeicola", crop("café arábica", "do")),
            disease("mancha-alvo", "f", "Corynespora cassiicola", crop("soja", "da")),
            disease("oídio", "m", "Podosphaera xanthii", crop("abobrinha", "da")),
            disease("mancha-de-ramulária", "f", "Ramularia areola", crop("algodoeiro", "do")),
            disease("ferrugem-do-cafeeiro", "f", "Hemileia vastatrix",
                    crop("café arábica", "do")),
            disease("podridão-radicular", "f", "Fusarium solani", crop("mandioca", "da"))]
BIOLOGICAL_AGENTS = ["Beauveria bassiana", "Metarhizium anisopliae", "Bacillus thuringiensis",
                     "óleo de nim", "extrato aquoso de folhas de nim",
                     "óleo essencial de citronela", "Baculovirus anticarsia",
                     "extrato de pimenta-do-reino"]
ANTAGONISTS = ["Trichoderma spp.", "Bacillus subtilis", "Trichoderma harzianum",
               "actinomicetos", "Trichoderma asperellum"]
SOIL_PATHOGENS = ["Sclerotinia sclerotiorum", "Fusarium solani", "Rhizoctonia solani",
                  "Sclerotium rolfsii", "Macrophomina phaseolina", "Pythium aphanidermatum"]
IRRIGATIONS = ["gotejamento", "microaspersão", "pivô central", "aspersão convencional",
               "gotejamento subsuperficial"]
IRRIGATION_EXTRAS = ["adubação nitrogenada", "cobertura morta", "déficit hídrico controlado",
                     "fertirrigação potássica", "dois espaçamentos"]
STREAMS = ["ribeirão das Pedras", "córrego Fundo", "rio Jacaré-Mirim",
           "ribeirão Santa Bárbara", "córrego do Engenho Velho", "rio das Almas Pequeno",
           "ribeirão Boa Esperança", "córrego Taquaral", "rio Piracema", "ribeirão do Sapé",
           "córrego da Anta", "rio Turvo Pequeno"]
LAND_USES = [{"n": "atividades agropecuárias", "d": "das atividades agropecuárias"},
             {"n": "esgoto urbano", "d": "do lançamento de esgoto urbano"},
             {"n": "mineração", "d": "de áreas de mineração"},
             {"n": "expansão da cana-de-açúcar", "d": "da expansão da cana-de-açúcar"},
             {"n": "suinocultura", "d": "da suinocultura intensiva"},
             {"n": "loteamentos rurais", "d": "de loteamentos rurais"}]
HYDRO_MODELS = ["SWAT", "SMAP", "MGB-IPH", "HEC-HMS"]
DEGRADATIONS = ["mineração de cascalho", "extração de argila", "erosão em voçoroca",
                "pastagem abandonada", "extração de areia", "disposição de rejeitos"]
RECOVERIES = ["leguminosas arbóreas fixadoras de nitrogênio", "plantio de mudas nativas em núcleos",
              "semeadura direta de espécies nativas", "transposição de solo superficial",
              "adubação verde e cobertura morta"]


def legume(name, article, scientific):
    return {"n": f"{name} ({scientific})", "d": f"{article} {name}"}


LEGUMES = [legume("crotalária", "da", "Crotalaria juncea"),
           legume("feijão-de-porco", "do", "Canavalia ensiformis"),
           legume("mucuna-preta", "da", "Mucuna aterrima"),
           legume("guandu", "do", "Cajanus cajan"),
           legume("feijão-bravo-do-ceará", "do", "Canavalia brasiliensis"),
           legume("leucena", "da", "Leucaena leucocephala")]
GREEN_MANURE_SETTINGS = ["no semiárido", "em cultivo intercalar ao cafeeiro",
                         "em pré-cultivo ao milho orgânico", "em solo arenoso do litoral",
                         "em pomar de citros orgânico"]
AGROFORESTS = ["sistemas agroflorestais com cacau", "quintais agroflorestais",
               "sistemas agroflorestais sucessionais", "cafezais arborizados",
               "sistemas silvipastoris"]
MARKETS = ["feiras agroecológicas", "circuitos curtos de comercialização",
           "cestas semanais por assinatura", "mercados institucionais (PAA e PNAE)",
           "cooperativas de economia solidária", "lojas de produtos coloniais"]
FARM_UNITS = ["unidades de produção familiar", "lotes de assentamento de reforma agrária",
              "comunidades quilombolas", "propriedades de fumicultores",
              "comunidades de fundo de pasto"]
TRANSITION_ASPECTS = ["desafios e estratégias", "indicadores de sustentabilidade",
                      "o papel das mulheres", "análise pelo método MESMIS",
                      "a experiência de uma associação"]
POLICIES = ["Pronaf", "Programa de Aquisição de Alimentos",
            "Programa Nacional de Alimentação Escolar", "seguro da agricultura familiar",
            "crédito fundiário", "Programa Garantia-Safra"]
TOWNS = ["Serra Clara (MG)", "Vargem Bonita do Sul (PR)", "Santo Antônio das Palmeiras (BA)",
         "Lagoa Dourada do Norte (PE)", "São Miguel do Ribeirão (GO)",
         "Nova Esperança do Oeste (SC)", "Pedra Branca da Serra (CE)",
         "Córrego Novo dos Gerais (MG)", "Santa Rita do Capim (PA)"]
METHODS = ["diagnóstico rural participativo", "dias de campo", "unidades demonstrativas",
           "escolas de campo de agricultores", "intercâmbios entre agricultores",
           "cadernetas agroecológicas"]


def dec(value, places=1):
    return f"{value:.{places}f}".replace(".", ",")


# Each slot draws one value per paper; the title and every sentence of the abstract share it.
SLOTS = {
    "solo": lambda r: r.choice(SOILS),
    "manejo": lambda r: r.choice(MANAGEMENTS),
    "bom": lambda r: r.choice(GOOD_MANAGEMENTS),
    "regiao": lambda r: r.choice(REGIONS),
    "insumo": lambda r: r.choice(INPUTS),
    "nut": lambda r: dict(zip("ab", r.choice(NUTRIENT_PAIRS))),
    "adub": lambda r: r.choice(FERTILISATIONS),
    "c": lambda r: r.choice(CROPS),
    "g": lambda r: r.choice(GRAINS),
    "h": lambda r: r.choice(FRUITING),
    "muda": lambda r: r.choice(SEEDLINGS),
    "epoca": lambda r: r.choice(SEASONS),
    "trat": lambda r: r.choice(FRUIT_TREATMENTS),
    "cultivo": lambda r: r.choice(["protegido", "a campo"]),
    "substrato": lambda r: r.choice(SUBSTRATES),
    "banco": lambda r: r.choice(GENEBANKS),
    "alvo": lambda r: dict(zip(("n", "a"), r.choice(BREEDING_GOALS))),
    "pg": lambda r: r.choice(PESTS),
    "inimigo": lambda r: r.choice(NATURAL_ENEMIES),
    "pico": lambda r: r.choice(PEAK_PERIODS),
    "dz": lambda r: r.choice(DISEASES),
    "agente": lambda r: r.choice(BIOLOGICAL_AGENTS),
    "antag": lambda r: r.choice(ANTAGONISTS),
    "patog": lambda r: r.choice(SOIL_PATHOGENS),
    "irr": lambda r: r.choice(IRRIGATIONS),
    "extra": lambda r: r.choice(IRRIGATION_EXTRAS),
    "rio": lambda r: r.choice(STREAMS),
    "uso": lambda r: r.choice(LAND_USES),
    "modelo": lambda r: r.choice(HYDRO_MODELS),
    "degr": lambda r: r.choice(DEGRADATIONS),
    "tecnica": lambda r: r.choice(RECOVERIES),
    "leg": lambda r: r.choice(LEGUMES),
    "cond": lambda r: r.choice(GREEN_MANURE_SETTINGS),
    "saf": lambda r: r.choice(AGROFORESTS),
    "mercado": lambda r: r.choice(MARKETS),
    "unid": lambda r: r.choice(FARM_UNITS),
    "aspecto": lambda r: r.choice(TRANSITION_ASPECTS),
    "politica": lambda r: r.choice(POLICIES),
    "mun": lambda r: r.choice(TOWNS),
    "metodo": lambda r: r.choice(METHODS),
    "anos": lambda r: str(r.between(3, 12)),
    "reps": lambda r: str(r.between(4, 6)),
    "k": lambda r: str(r.between(4, 12)),
    "n": lambda r: str(r.between(18, 96)),
    "p1": lambda r: str(r.between(12, 48)),
    "p2": lambda r: str(r.between(61, 96)),
    "p3": lambda r: str(r.between(6, 31)),
    "dias": lambda r: str(r.choice([30, 35, 40, 45, 60, 75, 90])),
    "perda": lambda r: {"conv": dec(r.between(80, 260) / 10), "pd": dec(r.between(5, 30) / 10)},
    "chuva": lambda r: str(r.choice([60, 64, 70, 80, 90])),
    "dose": lambda r: {"max": str(r.choice([200, 300, 400, 600, 800])),
                       "ot": str(r.between(12, 38) * 10)},
    "prod": lambda r: {"lo": str(r.between(18, 30) * 100), "hi": str(r.between(34, 62) * 100)},
    "carb": lambda r: dec(r.between(380, 920) / 10),
    "fruta": lambda r: {"lo": dec(r.between(150, 300) / 10), "hi": dec(r.between(320, 720) / 10)},
    "cel": lambda r: str(r.choice([72, 128, 162, 200])),
    "grupos": lambda r: str(r.between(3, 9)),
    "herd": lambda r: {"lo": dec(r.between(18, 40) / 100, 2), "hi": dec(r.between(52, 88) / 100, 2)},
    "r": lambda r: dec(r.between(55, 89) / 100, 2),
    "safras": lambda r: str(r.between(2, 4)),
    "epocas": lambda r: str(r.between(2, 4)),
    "resist": lambda r: str(r.between(2, 9)),
    "kc": lambda r: {"ini": dec(r.between(38, 62) / 100, 2), "med": dec(r.between(105, 128) / 100, 2)},
    "consumo": lambda r: str(r.between(38, 96) * 10),
    "lamina": lambda r: str(r.choice([100, 110, 120])),
    "meses": lambda r: str(r.choice([12, 18, 24])),
    "pontos": lambda r: str(r.between(5, 12)),
    "ns": lambda r: dec(r.between(62, 86) / 100, 2),
    "serie": lambda r: str(r.between(10, 25)),
    "periodo": lambda r: dict(zip(("a", "b"), map(str, (r.between(1985, 1996), r.between(2005, 2008))))),
    "fito": lambda r: {"t": dec(r.between(42, 168) / 10), "n": str(r.between(90, 320))},
    "especies": lambda r: str(r.between(38, 140)),
    "familias": lambda r: str(r.between(12, 60)),
    "consumidores": lambda r: str(r.between(40, 220)),
    "grupos_org": lambda r: {"a": str(r.between(1, 3)), "b": str(r.between(5, 11))},
}


class Template:
    def __init__(self, title, sentences, keywords):
        self.title = title
        self.sentences = sentences
        self.keywords = keywords

    def fill(self, rng):
        values = {}
        for text in [self.title, *self.sentences, self.keywords]:
            for _, name, _, _ in string.Formatter().parse(text):
                if name is None:
                    continue
                slot = name.split("[", 1)[0]
                if slot not in values:
                    values[slot] = SLOTS[slot](rng)

        def render(text):
            filled = text.format(**values)
            return filled[0].upper() + filled[1:]

        return (render(self.title), " ".join(render(s) for s in self.sentences),
                render(self.keywords))


T = Template

THEMES = {
    "Manejo e Conservação do Solo": [
        T("Atributos físicos de um {solo} sob {manejo} {regiao}",
          ["O uso agrícola altera a estrutura do solo e, com ela, a infiltração de água e o "
           "crescimento das raízes.",
           "Este trabalho avaliou a densidade, a porosidade total e a resistência à penetração "
           "de um {solo} manejado há {anos} anos sob {manejo} {regiao}, tendo como referência "
           "uma área de vegetação nativa adjacente.",
           "Foram coletadas amostras indeformadas nas camadas de 0-10, 10-20 e 20-40 cm, em "
           "delineamento inteiramente casualizado com {reps} repetições.",
           "A densidade do solo na camada superficial foi {p1}% maior que a da área nativa, e a "
           "macroporosidade ficou abaixo do valor considerado crítico para as plantas.",
           "Os resultados indicam a necessidade de práticas que aumentem o aporte de resíduos e "
           "reduzam o tráfego de máquinas."],
          "compactação; porosidade do solo; {manejo}"),
        T("Perdas de solo e água por erosão hídrica sob chuva simulada em {solo} cultivado "
          "com {c[n]}",
          ["A erosão hídrica é a principal causa de degradação das terras agrícolas em regiões "
           "de relevo ondulado.",
           "Avaliaram-se as perdas de solo e água em parcelas cultivadas com {c[n]} e submetidas a chuva simulada "
           "de {chuva} mm/h, comparando-se o plantio direto, o preparo reduzido e o preparo "
           "convencional.",
           "As perdas de solo no preparo convencional chegaram a {perda[conv]} t/ha, contra "
           "{perda[pd]} t/ha no plantio direto, que também reduziu o escoamento superficial em "
           "{p1}%.",
           "A manutenção da palhada na superfície mostrou-se a prática mais eficaz no controle "
           "da erosão."],
          "erosão hídrica; chuva simulada; conservação do solo"),
    ],
    "Fertilidade do Solo e Nutrição de Plantas": [
        T("Resposta {c[d]} à aplicação de doses de {insumo} em {solo}",
          ["A acidez e a baixa disponibilidade de nutrientes limitam a produtividade das culturas "
           "em solos intemperizados.",
           "Em experimento de campo conduzido {regiao}, avaliou-se a resposta {c[d]} a cinco "
           "doses de {insumo} (0 a {dose[max]} kg/ha), em blocos casualizados com {reps} "
           "repetições.",
           "A produtividade respondeu de forma quadrática às doses, com máxima eficiência técnica "
           "estimada em {dose[ot]} kg/ha, e os teores foliares de nutrientes permaneceram dentro "
           "das faixas adequadas.",
           "O produto avaliado é uma alternativa viável para o manejo da fertilidade do solo na "
           "região."],
          "adubação; {insumo}; {c[n]}"),
        T("Diagnose nutricional {c[d]} pelo método DRIS {regiao}",
          ["O Sistema Integrado de Diagnose e Recomendação (DRIS) permite avaliar o equilíbrio "
           "nutricional das lavouras a partir da análise foliar.",
           "Foram amostradas {n} lavouras comerciais de {c[n]} {regiao}, e as normas DRIS foram "
           "estabelecidas a partir da subpopulação de alta produtividade.",
           "O {nut[a]} e o {nut[b]} foram os nutrientes mais frequentemente limitantes por "
           "deficiência, enquanto o manganês apareceu em excesso em {p3}% das lavouras.",
           "As normas obtidas diferem das publicadas para outras regiões, o que reforça a "
           "importância de normas locais."],
          "análise foliar; DRIS; estado nutricional"),
    ],
    "Matéria Orgânica e Biologia do Solo": [
        T("Estoques de carbono orgânico em {solo} sob {bom} {regiao}",
          ["A conversão da vegetação nativa em áreas agrícolas altera os estoques de carbono do "
           "solo, com reflexos na sua qualidade e nas emissões de gases de efeito estufa.",
           "Quantificaram-se os estoques de carbono orgânico até 40 cm de profundidade em áreas "
           "sob {bom}, vegetação nativa e pastagem degradada, corrigidos pela massa equivalente "
           "de solo.",
           "As áreas sob {bom} acumularam {carb} Mg/ha de carbono, valor {p1}% superior ao da "
           "pastagem degradada e próximo ao da vegetação nativa.",
           "O sistema contribui para o sequestro de carbono e para a recuperação da matéria "
           "orgânica do solo."],
          "carbono orgânico; sequestro de carbono; {bom}"),
        T("Atividade microbiana e carbono da biomassa microbiana em solo cultivado com {c[n]} "
          "sob {adub}",
          ["Os atributos microbiológicos respondem rapidamente às mudanças de manejo e são "
           "indicadores sensíveis da qualidade do solo.",
           "Avaliaram-se o carbono da biomassa microbiana, a respiração basal e o quociente "
           "metabólico em área cultivada com {c[n]} sob {adub}, em comparação com a testemunha, "
           "em {epocas} épocas de amostragem.",
           "O carbono da biomassa microbiana aumentou {p1}% em relação à testemunha, e o "
           "quociente metabólico diminuiu, indicando menor estresse da comunidade microbiana.",
           "Os resultados apontam efeito positivo do manejo sobre a qualidade biológica do solo."],
          "biomassa microbiana; respiração basal; qualidade do solo"),
    ],
    "Grandes Culturas": [
        T("Desempenho agronômico de cultivares de {g[n]} em {epoca} {regiao}",
          ["A escolha da cultivar adaptada à região é uma das decisões de menor custo e maior "
           "impacto sobre a produtividade.",
           "Foram avaliadas {k} cultivares de {g[n]} em {epoca} {regiao}, em blocos casualizados "
           "com {reps} repetições, quanto ao ciclo, à altura de plantas, aos componentes de "
           "produção e à produtividade de grãos.",
           "As produtividades variaram de {prod[lo]} a {prod[hi]} kg/ha, e as cultivares mais "
           "produtivas também foram as mais estáveis entre os anos agrícolas.",
           "Os resultados subsidiam a recomendação de cultivares para os produtores da região."],
          "{g[n]}; cultivares; produtividade de grãos"),
        T("Densidade de semeadura e espaçamento entre linhas na produtividade {g[d]} {regiao}",
          ["O arranjo de plantas influencia a interceptação de radiação e a competição por água "
           "e nutrientes.",
           "O experimento combinou {k} densidades de semeadura e dois espaçamentos entre linhas "
           "(0,45 e 0,90 m), em esquema fatorial com {reps} repetições.",
           "A redução do espaçamento aumentou a produtividade em {p1}% nas maiores densidades, "
           "sem aumento do acamamento.",
           "Recomenda-se o espaçamento reduzido para as condições avaliadas."],
          "{g[n]}; arranjo de plantas; população de plantas"),
    ],
    "Olericultura e Fruticultura": [
        T("Produção e qualidade de frutos de {h[n]} em função de {trat}",
          ["A produção {h[d]} exige manejo cuidadoso da nutrição e da água para conciliar "
           "produtividade e qualidade dos frutos.",
           "Em cultivo {cultivo} {regiao}, avaliaram-se a produção, a massa média, os sólidos "
           "solúveis e a acidez titulável dos frutos em função de {trat}.",
           "A produção comercial variou de {fruta[lo]} a {fruta[hi]} t/ha, e o teor de sólidos "
           "solúveis aumentou {p3}% no melhor tratamento.",
           "O manejo adequado elevou a produção sem prejuízo da qualidade pós-colheita."],
          "{h[n]}; qualidade de frutos; {trat}"),
        T("Produção de mudas de {muda} em substratos à base de {substrato}",
          ["A qualidade da muda determina em grande parte o desempenho da planta no campo.",
           "Foram testadas {k} formulações de substrato à base de {substrato}, comparadas a um "
           "substrato comercial, em bandejas de {cel} células, em ambiente protegido.",
           "Aos {dias} dias após a semeadura, as mudas da melhor formulação apresentaram altura, "
           "massa seca e índice de qualidade de Dickson iguais ou superiores aos do substrato "
           "comercial.",
           "O resíduo avaliado é uma alternativa de baixo custo para os viveiristas da região."],
          "{muda}; substrato alternativo; qualidade de mudas"),
    ],
    "Melhoramento Genético Vegetal": [
        T("Divergência genética entre acessos de {g[n]} do banco de germoplasma {banco}",
          ["Conhecer a variabilidade disponível é o primeiro passo de um programa de "
           "melhoramento.",
           "Foram caracterizados {n} acessos de {g[n]} quanto a {k} caracteres morfoagronômicos, e "
           "a divergência foi estimada pela distância de Mahalanobis, com agrupamento pelo "
           "método de Tocher.",
           "Os acessos formaram {grupos} grupos, e os caracteres ligados à produção responderam "
           "pela maior parte da divergência.",
           "Os cruzamentos entre acessos de grupos distintos são promissores para a obtenção de "
           "populações segregantes."],
          "{g[n]}; germoplasma; variabilidade genética"),
        T("Parâmetros genéticos e seleção de progênies de {g[n]} para {alvo[n]}",
          ["Estimativas de parâmetros genéticos orientam a escolha da estratégia de seleção.",
           "Foram avaliadas {n} progênies de {g[n]} em {epocas} ambientes, em látice com {reps} "
           "repetições, visando {alvo[a]}.",
           "A herdabilidade no sentido amplo variou de {herd[lo]} a {herd[hi]}, e o ganho "
           "esperado com a seleção das 10% melhores progênies foi de {p3}%.",
           "A população tem variabilidade suficiente para a continuidade do programa."],
          "{g[n]}; herdabilidade; ganho com a seleção"),
    ],
    "Entomologia Agrícola": [
        T("Flutuação populacional {pg[d]} ({pg[sci]}) em lavouras de {pg[host]} {regiao}",
          ["O conhecimento da dinâmica populacional das pragas é a base do manejo integrado.",
           "Durante {safras} safras, a população {pg[d]} foi monitorada semanalmente em {n} "
           "lavouras comerciais de {pg[host]}, com armadilhas e amostragem direta.",
           "Os picos populacionais ocorreram em {pico}, e a densidade da praga correlacionou-se "
           "positivamente com a temperatura média (r = {r}).",
           "Os resultados permitem ajustar o calendário de amostragem e reduzir aplicações "
           "desnecessárias de inseticidas."],
          "{pg[n]}; monitoramento; manejo integrado de pragas"),
        T("Seletividade de inseticidas usados em {pg[host]} a {inimigo}",
          ["A preservação dos inimigos naturais depende do uso de inseticidas seletivos.",
           "Avaliou-se, em laboratório e em semicampo, o efeito de {k} inseticidas usados no "
           "controle {pg[d]} sobre a sobrevivência e a reprodução de {inimigo}, segundo a "
           "metodologia da IOBC.",
           "Os reguladores de crescimento foram inócuos ou levemente nocivos, enquanto os "
           "piretroides causaram mortalidade superior a {p2}%.",
           "Recomenda-se priorizar os produtos seletivos nos programas de manejo integrado."],
          "{inimigo}; seletividade; controle biológico conservativo"),
    ],
    "Fitopatologia": [
        T("Controle químico {dz[d]} ({dz[sci]}) na cultura {dz[host][d]}",
          ["{dz[o]} é uma das principais doenças {dz[host][d]} em condições de clima quente e "
           "úmido.",
           "Foram comparados {k} fungicidas de diferentes grupos químicos, aplicados em {epocas} "
           "épocas, quanto à severidade da doença, à desfolha e à produtividade.",
           "As misturas de triazol e estrobilurina reduziram a área abaixo da curva de progresso "
           "da doença em {p1}% e garantiram os maiores rendimentos.",
           "A rotação de grupos químicos é recomendada para retardar a seleção de populações "
           "resistentes do patógeno."],
          "{dz[n]}; fungicidas; {dz[host][n]}"),
        T("Reação de genótipos de {dz[host][n]} {dz[a]} em condições de campo {regiao}",
          ["O uso de cultivares resistentes é a forma mais econômica e segura de controlar "
           "{dz[o]}.",
           "Avaliaram-se {n} genótipos de {dz[host][n]} sob infecção natural, com notas de "
           "severidade em escala diagramática aos {dias} dias após a emergência.",
           "{resist} genótipos mostraram-se resistentes, com severidade inferior a {p3}%, e podem "
           "ser usados como fontes de resistência.",
           "A variabilidade observada confirma o potencial do germoplasma avaliado para o "
           "melhoramento."],
          "{dz[n]}; resistência genética; {dz[host][n]}"),
    ],
    "Controle Biológico e Alternativo": [
        T("Eficiência de {agente} no controle {pg[d]} em {pg[host]}",
          ["A busca por métodos de controle de menor impacto ambiental tem estimulado o uso de "
           "agentes biológicos e de produtos de origem vegetal.",
           "Em bioensaios de laboratório e de casa de vegetação, avaliou-se a mortalidade {pg[d]} "
           "exposta a {k} concentrações de {agente}, em comparação com um inseticida padrão.",
           "A maior concentração causou mortalidade de {p2}% ao fim de sete dias, semelhante à "
           "do inseticida padrão.",
           "{agente} é uma alternativa promissora para o manejo integrado e para a produção "
           "orgânica."],
          "{agente}; {pg[n]}; controle alternativo"),
        T("Antagonismo in vitro de isolados de {antag} a {patog}",
          ["O controle biológico de patógenos habitantes do solo é uma alternativa aos "
           "fungicidas, de eficiência limitada nesses casos.",
           "Foram obtidos {n} isolados de {antag} de solos da região, testados quanto à inibição "
           "do crescimento micelial de {patog} em pareamento de culturas.",
           "Os melhores isolados inibiram o crescimento do patógeno em até {p2}% e reduziram o "
           "tombamento de plântulas em casa de vegetação.",
           "Os isolados selecionados serão avaliados em formulações para uso pelos produtores."],
          "{antag}; {patog}; controle biológico"),
    ],
    "Irrigação e Drenagem": [
        T("Necessidade hídrica e coeficiente de cultivo {c[d]} sob irrigação por {irr} {regiao}",
          ["O manejo racional da irrigação depende de estimativas confiáveis do consumo de água "
           "das culturas.",
           "A evapotranspiração {c[d]} foi medida em lisímetros de pesagem, e a "
           "evapotranspiração de referência foi estimada pelo método de Penman-Monteith.",
           "O consumo de água no ciclo foi de {consumo} mm, e o coeficiente de cultivo variou de "
           "{kc[ini]} na fase inicial a {kc[med]} na fase intermediária.",
           "Os coeficientes obtidos diferem dos tabelados pela FAO, o que justifica seu uso no "
           "manejo regional da irrigação."],
          "evapotranspiração; lisímetro; {irr}"),
        T("Produtividade e eficiência no uso da água {c[d]} sob lâminas de irrigação e "
          "{extra}",
          ["Em regiões de pouca água, a eficiência no seu uso é tão importante quanto a "
           "produtividade.",
           "Avaliaram-se cinco lâminas de irrigação (40 a 120% da evapotranspiração da cultura) "
           "combinadas com {extra}, em experimento conduzido {regiao}.",
           "A lâmina de {lamina}% proporcionou a maior produtividade, enquanto a maior "
           "eficiência no uso da água foi obtida com 80%, com redução de apenas {p3}% no "
           "rendimento.",
           "A irrigação com déficit moderado é recomendável quando a água é o fator mais "
           "limitante."],
          "{c[n]}; lâmina de irrigação; eficiência no uso da água"),
    ],
    "Qualidade da Água e Microbacias": [
        T("Qualidade da água na microbacia do {rio} sob influência {uso[d]}",
          ["A qualidade da água de pequenas bacias reflete diretamente o uso e a ocupação do "
           "solo em seu entorno.",
           "Durante {meses} meses, foram monitorados oxigênio dissolvido, turbidez, fósforo "
           "total, nitrato e coliformes termotolerantes em {pontos} pontos ao longo do {rio}.",
           "Os pontos a jusante das principais fontes de poluição tiveram fósforo total acima do "
           "limite para rios de classe 2 em {p1}% das coletas.",
           "O índice de qualidade da água classificou o trecho final como regular, indicando a "
           "necessidade de recompor as matas ciliares."],
          "qualidade da água; microbacia; {uso[n]}"),
        T("Vazão e balanço hídrico da bacia do {rio} simulados com o modelo {modelo}",
          ["Modelos hidrológicos permitem avaliar o efeito das mudanças de uso do solo sobre a "
           "disponibilidade de água.",
           "O modelo {modelo} foi calibrado e validado com {serie} anos de vazões diárias da "
           "bacia do {rio}, a partir de mapas de solos, de uso da terra e de um modelo digital de "
           "elevação.",
           "O coeficiente de Nash-Sutcliffe foi de {ns} na validação, e um cenário de "
           "recomposição das áreas de preservação permanente elevou a vazão de base em {p3}%.",
           "O modelo mostrou-se adequado para apoiar o comitê de bacia no planejamento do uso da "
           "água."],
          "modelagem hidrológica; {modelo}; vazão"),
    ],
    "Geotecnologias e Áreas Degradadas": [
        T("Mudanças no uso e cobertura da terra {regiao} entre {periodo[a]} e {periodo[b]}",
          ["O monitoramento das mudanças de uso da terra é essencial para o planejamento "
           "ambiental.",
           "Imagens Landsat de {periodo[a]} e {periodo[b]} foram classificadas pelo método da "
           "máxima verossimilhança, com validação em pontos de campo e índice Kappa.",
           "No período, a área de vegetação nativa diminuiu {p1}%, enquanto a agricultura anual e "
           "a silvicultura se expandiram, sobretudo sobre antigas pastagens.",
           "Os mapas subsidiam a definição de áreas prioritárias para a conservação."],
          "sensoriamento remoto; uso da terra; Landsat"),
        T("Recuperação de área degradada por {degr} com {tecnica} {regiao}",
          ["Áreas degradadas perdem a camada superficial do solo e, com ela, a capacidade de "
           "regeneração natural.",
           "Acompanharam-se durante {safras} anos o estabelecimento da vegetação e a recuperação "
           "de atributos do solo em área degradada por {degr}, tratada com {tecnica}.",
           "A cobertura do solo chegou a {p2}% ao final do período, e o teor de matéria orgânica "
           "na camada superficial dobrou em relação à área não tratada.",
           "A técnica mostrou-se eficiente e de baixo custo para a recuperação de áreas "
           "semelhantes."],
          "áreas degradadas; revegetação; {degr}"),
    ],
    "Sistemas Agroflorestais e Adubação Verde": [
        T("Produção de fitomassa e acúmulo de nutrientes por {leg[n]} {cond}",
          ["A adubação verde com leguminosas é uma prática central nos sistemas de produção de "
           "base ecológica.",
           "Avaliaram-se a fitomassa seca e o acúmulo de nitrogênio, fósforo e potássio "
           "{leg[d]} {cond}, com cortes aos {dias} dias após a semeadura.",
           "A leguminosa produziu {fito[t]} t/ha de fitomassa seca e acumulou {fito[n]} kg/ha de "
           "nitrogênio, o bastante para atender grande parte da demanda da cultura seguinte.",
           "A espécie é recomendada para a adubação verde em sistemas agroecológicos da região."],
          "adubação verde; leguminosas; ciclagem de nutrientes"),
        T("Diversidade de espécies e geração de renda em {saf} {regiao}",
          ["Os sistemas agroflorestais conciliam a produção de alimentos com a conservação da "
           "biodiversidade.",
           "Em {familias} propriedades familiares, foram inventariadas as espécies arbóreas e "
           "herbáceas dos {saf} e levantada a renda obtida com a venda dos produtos.",
           "Foram identificadas {especies} espécies, a maior parte de uso alimentar, e os "
           "sistemas responderam em média por {p1}% da renda das famílias.",
           "Os resultados reforçam o papel desses sistemas na segurança alimentar e na renda da "
           "agricultura familiar."],
          "agrofloresta; biodiversidade; agricultura familiar"),
    ],
    "Agricultura Familiar e Mercados": [
        T("Comercialização da produção familiar em {mercado} {regiao}",
          ["A venda direta aproxima agricultores e consumidores e aumenta a parte do valor que "
           "fica com as famílias.",
           "Por meio de entrevistas semiestruturadas com {familias} agricultores e "
           "{consumidores} consumidores, caracterizou-se a comercialização em {mercado}.",
           "Os agricultores relataram aumento médio de {p1}% na renda após a adesão, e os "
           "consumidores valorizaram sobretudo a origem dos produtos e a ausência de agrotóxicos.",
           "Persistem dificuldades de logística e de regularização sanitária, que pedem o apoio "
           "das políticas públicas."],
          "agricultura familiar; mercados locais; {mercado}"),
        T("Transição agroecológica em {unid} {regiao}: {aspecto}",
          ["A transição agroecológica é um processo gradual, que envolve mudanças técnicas, "
           "econômicas e sociais.",
           "Foi realizado um estudo de caso em {unid}, com observação participante, entrevistas "
           "e oficinas com as famílias ao longo de {safras} anos.",
           "As famílias reduziram em {p1}% os gastos com insumos externos e diversificaram a "
           "produção, embora a falta de assistência técnica continuada tenha sido apontada como "
           "o principal obstáculo.",
           "A experiência evidencia a importância das redes locais de troca de conhecimentos."],
          "transição agroecológica; agroecologia; {unid}"),
    ],
    "Extensão Rural e Políticas Públicas": [
        T("Acesso ao {politica} por agricultores familiares de {mun}",
          ["As políticas públicas para a agricultura familiar cresceram na última década, mas o "
           "acesso a elas ainda é desigual.",
           "Foram entrevistados {n} agricultores familiares de {mun} para identificar o que "
           "facilita ou dificulta o acesso ao {politica}.",
           "Apenas {p3}% dos entrevistados haviam acessado o programa, e a falta de documentação "
           "e de informação foram os entraves mais citados.",
           "A atuação da extensão rural e das organizações locais é decisiva para ampliar o "
           "acesso."],
          "políticas públicas; agricultura familiar; {politica}"),
        T("Metodologias participativas na extensão rural: {metodo} em {mun}",
          ["As metodologias participativas valorizam o conhecimento dos agricultores e estimulam "
           "a experimentação local.",
           "Este trabalho relata o uso de {metodo} pela equipe de extensão rural de {mun}, com "
           "{familias} famílias, entre 2006 e 2008.",
           "Práticas de conservação do solo e de manejo de pragas foram adotadas por {p2}% das "
           "famílias participantes, e os grupos organizados passaram de {grupos_org[a]} para "
           "{grupos_org[b]}.",
           "A metodologia mostrou-se eficaz e fácil de reproduzir em outros escritórios locais."],
          "extensão rural; metodologias participativas; {metodo}"),
    ],
}

# The five categories of language P, in the order of their ids, with their themes and the
# same categories in English under other ids.
CATEGORIES = [
    ("Ciência do Solo", "Soil Science",
     ["Manejo e Conservação do Solo", "Fertilidade do Solo e Nutrição de Plantas",
      "Matéria Orgânica e Biologia do Solo"]),
    ("Fitotecnia e Melhoramento Vegetal", "Crop Science and Plant Breeding",
     ["Grandes Culturas", "Olericultura e Fruticultura", "Melhoramento Genético Vegetal"]),
    ("Fitossanidade", "Plant Protection",
     ["Entomologia Agrícola", "Fitopatologia", "Controle Biológico e Alternativo"]),
    ("Recursos Hídricos e Gestão Ambiental", "Water Resources and Environmental Management",
     ["Irrigação e Drenagem", "Qualidade da Água e Microbacias",
      "Geotecnologias e Áreas Degradadas"]),
    ("Agroecologia e Desenvolvimento Rural", "Agroecology and Rural Development",
     ["Sistemas Agroflorestais e Adubação Verde", "Agricultura Familiar e Mercados",
      "Extensão Rural e Políticas Públicas"]),
]
ENGLISH_ID_OFFSET = 10
POSTER, ORAL = 1, 2
FORMATS = {POSTER: "Pôster", ORAL: "Apresentação oral"}

ROOMS = [(101, "Auditório Ipê - Bloco A"), (102, "Sala Jatobá - Bloco A"),
         (103, "Sala Aroeira - Bloco B"), (104, "Sala Buriti - Bloco B"),
         (201, "Pavilhão de Pôsteres - Ala Norte"), (202, "Pavilhão de Pôsteres - Ala Sul")]

# The programme: (day 0-3, start, end, room, what). What is a theme (oral papers of that
# theme), ("poster", category index), "award" (finalists, also presented in their own
# sessions) or a session name without papers.
PROGRAMME = [
    (0, "09:00", "11:00", 101, "Abertura Oficial e Conferência Magna"),
    (0, "14:00", "15:45", 101, "Manejo e Conservação do Solo"),
    (0, "14:00", "15:45", 102, "Grandes Culturas"),
    (0, "14:00", "15:45", 103, "Fitopatologia"),
    (0, "14:00", "15:45", 104, "Agricultura Familiar e Mercados"),
    (0, "16:00", "18:00", 201, ("poster", 0)),
    (1, "08:30", "10:15", 101, "Fertilidade do Solo e Nutrição de Plantas"),
    (1, "08:30", "10:15", 102, "Olericultura e Fruticultura"),
    (1, "08:30", "10:15", 103, "Entomologia Agrícola"),
    (1, "08:30", "10:15", 104, "Irrigação e Drenagem"),
    (1, "10:30", "12:15", 101, "Matéria Orgânica e Biologia do Solo"),
    (1, "10:30", "12:15", 102, "Melhoramento Genético Vegetal"),
    (1, "10:30", "12:15", 103, "Controle Biológico e Alternativo"),
    (1, "10:30", "12:15", 104, "Qualidade da Água e Microbacias"),
    (1, "14:00", "15:30", 101, "Mesa-redonda: Água e Produção de Alimentos"),
    (1, "16:00", "18:00", 201, ("poster", 1)),
    (1, "16:00", "18:00", 202, ("poster", 1)),
    (2, "08:30", "10:15", 101, "Manejo e Conservação do Solo"),
    (2, "08:30", "10:15", 102, "Grandes Culturas"),
    (2, "08:30", "10:15", 103, "Fitopatologia"),
    (2, "08:30", "10:15", 104, "Sistemas Agroflorestais e Adubação Verde"),
    (2, "10:30", "12:15", 101, "Fertilidade do Solo e Nutrição de Plantas"),
    (2, "10:30", "12:15", 102, "Olericultura e Fruticultura"),
    (2, "10:30", "12:15", 103, "Geotecnologias e Áreas Degradadas"),
    (2, "10:30", "12:15", 104, "Extensão Rural e Políticas Públicas"),
    (2, "16:00", "18:00", 201, ("poster", 2)),
    (2, "16:00", "18:00", 202, ("poster", 3)),
    (3, "08:30", "10:15", 101, "Entomologia Agrícola"),
    (3, "08:30", "10:15", 102, "Melhoramento Genético Vegetal"),
    (3, "08:30", "10:15", 103, "Extensão Rural e Políticas Públicas"),
    (3, "10:30", "12:00", 101, "award"),
    (3, "14:00", "16:00", 201, ("poster", 4)),
    (3, "16:30", "18:00", 101, "Assembleia Geral e Encerramento"),
]
AWARD_SESSION = "Prêmio Jovem Pesquisador"

WEEKDAYS = ["SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
            "SÁBADO", "DOMINGO"]


def day_text(index):
    day = FIRST_DAY + datetime.timedelta(days=index)
    return f"{day:%d/%m/%Y} - {WEEKDAYS[day.weekday()]}"


FEMALE = ["ANA", "MARIA", "JULIANA", "FERNANDA", "PATRÍCIA", "ALINE", "CAMILA", "ADRIANA",
          "CRISTINA", "RENATA", "VANESSA", "CAROLINA", "LETÍCIA", "BEATRIZ", "GABRIELA",
          "MARIANA", "RAQUEL", "SIMONE", "TATIANA", "DÉBORA", "ELAINE", "FABIANA", "GISELE",
          "HELENA", "ISABELA", "JÉSSICA", "KARINA", "LARISSA", "MÔNICA", "NATÁLIA", "PRISCILA",
          "ROBERTA", "SANDRA", "TÂNIA", "VALÉRIA", "CLÁUDIA", "DANIELA", "ELIANE", "FLÁVIA",
          "ANDRÉIA", "LÍVIA", "SÍLVIA", "ROSÂNGELA", "MÁRCIA", "CÉLIA", "REGINA", "VERÔNICA",
          "ÉRICA", "ÂNGELA", "LUANA", "THAÍS", "BRUNA", "SUELI", "IRENE", "LORENA", "MILENA",
          "NAYARA", "JOSIANE", "ROSANA", "KÁTIA"]
MALE = ["JOSÉ", "JOÃO", "ANTÔNIO", "CARLOS", "PAULO", "PEDRO", "LUCAS", "LUIZ", "RAFAEL",
        "RODRIGO", "FERNANDO", "RICARDO", "EDUARDO", "FÁBIO", "GUSTAVO", "ANDRÉ", "BRUNO",
        "DANIEL", "DIEGO", "FELIPE", "GABRIEL", "HENRIQUE", "IGOR", "JORGE", "LEONARDO",
        "MARCELO", "MAURÍCIO", "OTÁVIO", "RENATO", "SÉRGIO", "THIAGO", "VINÍCIUS", "WAGNER",
        "ALEXANDRE", "CLÁUDIO", "EDSON", "FLÁVIO", "GERALDO", "HÉLIO", "JÚLIO", "LEANDRO",
        "MÁRIO", "NÉLSON", "ROBERTO", "ROGÉRIO", "SAMUEL", "VALDIR", "ÁLVARO", "CÉSAR",
        "DOUGLAS", "EMERSON", "FRANCISCO", "GILBERTO", "JOAQUIM", "ÍTALO", "RUBENS",
        "SEBASTIÃO", "WELLINGTON", "ADEMIR", "RONALDO"]
FEMALE_MIDDLE = ["APARECIDA", "CRISTINA", "LÚCIA", "PAULA", "CAROLINA", "HELENA", "BEATRIZ",
                 "FERNANDA", "LUÍSA", "CECÍLIA"]
MALE_MIDDLE = ["CARLOS", "HENRIQUE", "AUGUSTO", "EDUARDO", "PAULO", "ROBERTO", "LUIZ",
               "ANTÔNIO", "FELIPE", "VÍTOR"]
SURNAMES = ["SILVA", "DA SILVA", "SANTOS", "DOS SANTOS", "OLIVEIRA", "DE OLIVEIRA", "SOUZA",
            "DE SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "DE LIMA", "GOMES",
            "COSTA", "DA COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "DE ALMEIDA",
            "LOPES", "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "DIAS", "NASCIMENTO",
            "ANDRADE", "DE ANDRADE", "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES",
            "FREITAS", "DE FREITAS", "CARDOSO", "RAMOS", "GONÇALVES", "SANTANA", "TEIXEIRA",
            "ARAÚJO", "DE ARAÚJO", "PINTO", "CORREIA", "MONTEIRO", "CAVALCANTI", "MEDEIROS",
            "BEZERRA", "AZEVEDO", "BATISTA", "CUNHA", "PIRES", "MOURA", "CAMPOS", "XAVIER",
            "TAVARES", "PEIXOTO", "QUEIROZ", "GUIMARÃES", "ASSUNÇÃO", "DA CONCEIÇÃO",
            "FALCÃO", "MAGALHÃES", "RESENDE", "SIQUEIRA", "TOLEDO", "PRADO", "AMARAL",
            "BORGES", "CASTRO", "DE CASTRO", "COELHO", "FONSECA", "LEMOS", "MATTOS",
            "NOGUEIRA", "PACHECO", "SALES", "SAMPAIO", "VALENTE", "WERNER", "SCHMIDT",
            "MÜLLER", "BECKER", "ZANETTI", "BORTOLINI", "TOMAZELLI", "DE MORAES", "QUINTELA"]

# Authors whose cases the tests of the program need; each is placed on purpose below.
APOSTROPHE_AUTHORS = ["LUCIANA D'ÁVILA MOREIRA", "PEDRO HENRIQUE SANT'ANNA", "GIOVANI DALL'AGNOL",
                      "MARIA DAS GRAÇAS D'ALMEIDA"]
SHARED_SURNAME_AUTHORS = ["HELOÍSA BITTENCOURT CAMARGO", "RAFAEL BITTENCOURT",
                          "SILVANA BITTENCOURT DE MELO", "OTÁVIO BITTENCOURT NETO"]
PREFIX_AUTHOR = "MARCOS ANTÔNIO ROCHA"
LONGER_NAME_AUTHOR = "MARCOS ANTÔNIO ROCHA FILHO"
RESPELLED_AUTHOR = "JOSÉ AUGUSTO FIGUEIREDO"
# No other name may hold his name spelled without its accent either.
RESPELLED_TEXT = "JOSE AUGUSTO FIGUEIREDO"
UNSCHEDULED_AUTHOR = "TEREZINHA DE JESUS PAIXÃO"
HIDDEN_AUTHOR = "OSVALDO RIBAS KLEINSCHMIDT"
FIXED_AUTHORS = (APOSTROPHE_AUTHORS + SHARED_SURNAME_AUTHORS
                 + [PREFIX_AUTHOR, LONGER_NAME_AUTHOR, RESPELLED_AUTHOR, UNSCHEDULED_AUTHOR,
                    HIDDEN_AUTHOR])

# One paper written by hand: a title with an apostrophe.
APOSTROPHE_TITLE = ("Proteção de olhos-d'água e recuperação de nascentes em propriedades "
                    "familiares da microbacia do córrego Taquaral")
APOSTROPHE_ABSTRACT = (
    "Os olhos-d'água das pequenas propriedades abastecem famílias e criações, mas muitos "
    "secaram com o desmatamento das cabeceiras e o pisoteio do gado. Entre 2006 e 2008, "
    "agricultores, estudantes e técnicos cercaram e revegetaram 23 nascentes da microbacia do "
    "córrego Taquaral, com espécies nativas escolhidas em conjunto com as famílias. A vazão "
    "medida no fim da estação seca aumentou em 17 das nascentes, e duas voltaram a correr o ano "
    "inteiro. O mutirão mostrou-se um caminho barato e replicável para proteger a água na "
    "agricultura familiar.")
APOSTROPHE_KEYWORDS = "nascentes; recuperação ambiental; mutirão"

STATUS_SHOWN = "S"
TARGET_AUTHORS = 330
UNSCHEDULED_COUNT = 7
REJECTED_COUNT = 6
CANCELLED_COUNT = 3
MAX_AUTHORS_TEXT = 250


class Paper:
    def __init__(self, category, fmt, title, abstract, keywords):
        self.id = 0
        self.category = category
        self.format = fmt
        self.title = title
        self.abstract = abstract
        self.keywords = keywords
        self.status = STATUS_SHOWN
        self.authors = []          # Author objects, in the order of the authors' text

    @property
    def db_title(self):
        return self.title.upper()

    def authors_text(self):
        return AUTHOR_SEPARATOR.join(a.name for a in self.authors)


class Author:
    def __init__(self, name):
        self.id = 0
        self.name = name


class Session:
    def __init__(self, day, start, end, room, name):
        self.id = 0
        self.day = day
        self.start = start
        self.end = end
        self.room = room
        self.name = name
        self.papers = []           # (position, Paper), in the order of presentation


class Event:
    def __init__(self):
        self.rng = Rng(20090810)
        self.titles = set()
        self.papers = []
        self.sessions = []
        self.authors = []
        self.unscheduled = []
        self.build_programme()
        self.build_authors()
        self.assign_authors()
        self.place_special_cases()
        self.number()
        self.check()

    # --- papers and programme

    def new_paper(self, category, fmt, theme=None):
        themes = CATEGORIES[category][2]
        for _ in range(200):
            template = self.rng.choice(THEMES[theme or self.rng.choice(themes)])
            title, abstract, keywords = template.fill(self.rng)
            if title.upper() not in self.titles:
                self.titles.add(title.upper())
                paper = Paper(category, fmt, title, abstract, keywords)
                self.papers.append(paper)
                return paper
        raise RuntimeError(f"no new title left for {theme or CATEGORIES[category][0]}")

    def category_of(self, theme):
        return next(i for i, (_, _, themes) in enumerate(CATEGORIES) if theme in themes)

    def build_programme(self):
        theme_sessions = {}
        for entry in PROGRAMME:
            what = entry[4]
            if isinstance(what, str) and what in THEMES:
                theme_sessions[what] = theme_sessions.get(what, 0) + 1
        numbered = {}
        oral_papers = []
        for day, start, end, room, what in PROGRAMME:
            if isinstance(what, tuple):
                category = what[1]
                session = Session(day, start, end, room, f"Pôsteres - {CATEGORIES[category][0]}")
                for position in range(1, self.rng.between(11, 14) + 1):
                    session.papers.append((position, self.new_paper(category, POSTER)))
            elif what in THEMES:
                name = what
                if theme_sessions[what] > 1:
                    numbered[what] = numbered.get(what, 0) + 1
                    name = f"{what} {'I' * numbered[what]}"
                session = Session(day, start, end, room, name)
                category = self.category_of(what)
                for position in range(1, self.rng.between(4, 5) + 1):
                    paper = self.new_paper(category, ORAL, what)
                    session.papers.append((position, paper))
                    oral_papers.append((day, paper))
            elif what == "award":
                session = Session(day, start, end, room, AWARD_SESSION)
                candidates = [paper for day_before, paper in oral_papers if day_before < day]
                self.rng.shuffle(candidates)
                finalists = []
                for paper in candidates:
                    if len(finalists) < 4 and paper.category not in {p.category for p in finalists}:
                        finalists.append(paper)
                session.papers = [(i + 1, p) for i, p in enumerate(finalists)]
            else:
                session = Session(day, start, end, room, what)
            self.sessions.append(session)

        poster_sessions = [s for s in self.sessions if s.name.startswith("Pôsteres - Recursos")]
        handmade = Paper(3, POSTER, APOSTROPHE_TITLE, APOSTROPHE_ABSTRACT, APOSTROPHE_KEYWORDS)
        self.titles.add(handmade.db_title)
        self.papers.append(handmade)
        last = poster_sessions[0].papers[-1][0]
        poster_sessions[0].papers.append((last + 1, handmade))

        # Accepted but left out of the programme, and papers that are never shown.
        for i in range(UNSCHEDULED_COUNT):
            self.unscheduled.append(self.new_paper(i % 5, ORAL if i % 3 == 0 else POSTER))
        for i in range(REJECTED_COUNT + CANCELLED_COUNT):
            paper = self.new_paper((i + 2) % 5, POSTER if i % 2 else ORAL)
            paper.status = "N" if i < REJECTED_COUNT else "C"
        # Cancelled after the programme was printed: it keeps its place in its session.
        award = self.sessions_named(AWARD_SESSION)[0]
        withdrawn = next(p for _, p in self.sessions_named("Olericultura e Fruticultura I")[0].papers[2:]
                         if not self.placements(p)[1:])
        assert withdrawn not in [p for _, p in award.papers]
        withdrawn.status = "C"

    def sessions_named(self, name):
        return [s for s in self.sessions if s.name == name]

    def placements(self, paper):
        return [(s, pos) for s in self.sessions for pos, p in s.papers if p is paper]

    # --- authors

    def random_name(self):
        female = self.rng.chance(50)
        first = self.rng.choice(FEMALE if female else MALE)
        parts = [first]
        if self.rng.chance(35):
            middle = self.rng.choice(FEMALE_MIDDLE if female else MALE_MIDDLE)
            if middle != first:
                parts.append(middle)
        parts.append(self.rng.choice(SURNAMES))
        if self.rng.chance(65):
            parts.append(self.rng.choice([s for s in SURNAMES if not s.startswith("D")]))
        return " ".join(parts)

    def build_authors(self):
        names = list(FIXED_AUTHORS)
        while len(names) < TARGET_AUTHORS + len(FIXED_AUTHORS):
            name = self.random_name()
            # No name inside another, nor containing one: the only such pair is the one
            # placed on purpose, so the author agendas hold no surprise.
            if any(name in other or other in name for other in names + [RESPELLED_TEXT]):
                continue
            if len(set(name.split())) < len(name.split()):
                continue
            names.append(name)
        self.authors = [Author(n) for n in names]

    def author(self, name):
        return next(a for a in self.authors if a.name == name)

    def assign_authors(self):
        fixed_aside = {UNSCHEDULED_AUTHOR, HIDDEN_AUTHOR}
        members = [a for a in self.authors if a.name not in fixed_aside]
        self.rng.shuffle(members)
        groups = []
        while members:
            size = self.rng.between(4, 8)
            groups.append(members[:size])
            members = members[size:]
        # The father and son work together; the others are spread by the shuffle.
        rocha = self.author(PREFIX_AUTHOR)
        son = self.author(LONGER_NAME_AUTHOR)
        for group in groups:
            if son in group:
                group.remove(son)
        next(g for g in groups if rocha in g).append(son)

        lead_count = {a.name: 0 for a in self.authors}
        papers = list(self.papers)
        self.rng.shuffle(papers)
        order = list(range(len(groups)))
        for i, paper in enumerate(papers):
            if i % len(groups) == 0:
                self.rng.shuffle(order)
            group = groups[order[i % len(groups)]]
            lead = min(group, key=lambda a: (lead_count[a.name], self.rng.below(1000)))
            lead_count[lead.name] += 1
            count = self.rng.choice([1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6])
            others = self.rng.sample([a for a in group if a is not lead], count - 1)
            if count > 2 and self.rng.chance(15):
                guest_group = self.rng.choice(groups)
                guest = self.rng.choice(guest_group)
                if guest not in others and guest is not lead:
                    others[-1] = guest
            paper.authors = [lead] + others
            while len(paper.authors_text()) > MAX_AUTHORS_TEXT:
                paper.authors.pop()

        # Everyone in a group has a paper: the idle ones join their group's shortest lists.
        for group in groups:
            for member in group:
                if any(member in p.authors for p in self.papers):
                    continue
                paper = min((p for p in self.papers if set(p.authors) & set(group)),
                            key=lambda p: (len(p.authors_text()), p.title))
                paper.authors.append(member)
                assert len(paper.authors_text()) <= MAX_AUTHORS_TEXT, paper.title

    def place_special_cases(self):
        scheduled = [p for s in self.sessions for _, p in s.papers
                     if p.status == STATUS_SHOWN and s.name != AWARD_SESSION]

        # An author whose only paper is accepted but in no session: an empty agenda.
        self.unscheduled[0].authors.insert(0, self.author(UNSCHEDULED_AUTHOR))
        # An author whose only paper was not approved: not in the authors' list.
        rejected = next(p for p in self.papers if p.status == "N")
        rejected.authors.insert(0, self.author(HIDDEN_AUTHOR))

        # Father and son each have a paper without the other, so the father's agenda (his name
        # is inside his son's) shows more than his own papers.
        father, son = self.author(PREFIX_AUTHOR), self.author(LONGER_NAME_AUTHOR)
        shared = [p for p in scheduled if father in p.authors and son in p.authors]
        if shared:
            shared[0].authors.remove(son)
        if not any(son in p.authors and father not in p.authors for p in scheduled):
            paper = next(p for p in scheduled if father not in p.authors and len(p.authors) < 5
                         and p.category == 2)
            paper.authors.append(son)

        # One author with two scheduled papers of one category.
        twice = self.author(RESPELLED_AUTHOR)
        own = [p for p in scheduled if twice in p.authors]
        for paper in scheduled:
            if len(own) >= 2:
                break
            if paper not in own and paper.category == 3 and len(paper.authors) < 5:
                paper.authors.append(twice)
                own.append(paper)

    def number(self):
        papers = list(self.papers)
        self.rng.shuffle(papers)
        for i, paper in enumerate(papers, 1):
            paper.id = i
        self.papers = sorted(papers, key=lambda p: p.id)
        authors = list(self.authors)
        self.rng.shuffle(authors)
        for i, author in enumerate(authors, 1):
            author.id = i
        self.authors = sorted(authors, key=lambda a: a.id)
        for i, session in enumerate(self.sessions, 1):
            session.id = i

    def check(self):
        for paper in self.papers:
            assert paper.authors, paper.title
            assert len(paper.db_title) <= 250, paper.title
            assert len(paper.authors_text()) <= MAX_AUTHORS_TEXT, paper.title
            assert len(set(paper.authors)) == len(paper.authors), paper.title
        for author in self.authors:
            assert len(author.name) <= 150
            assert any(author in p.authors for p in self.papers), author.name
        for session in self.sessions:
            assert len(session.name) <= 50, session.name
        shown = [p for p in self.papers if p.status == STATUS_SHOWN]
        assert len(self.papers) >= 150 and len(self.authors) >= 300
        assert len(self.sessions) >= 25 and len(shown) < len(self.papers)
        for text in self.all_texts():
            text.encode("cp1252")

    def all_texts(self):
        yield from (a.name for a in self.authors)
        for p in self.papers:
            yield from (p.db_title, p.authors_text(), p.abstract)
        yield from (s.name for s in self.sessions)
        for name_pt, name_en, _ in CATEGORIES:
            yield from (name_pt, name_en)


# --- The builder's input ------------------------------------------------------------------------

PAPERS_FILE = HERE / "trabalhos.csv"
PROGRAMME_FILE = HERE / "programa.csv"
IDENTITY_FILE = HERE / "evento.conf"

PAPER_COLUMNS = ["id", "titulo", "autores", "categoria", "formato", "situacao", "resumo",
                 "palavras_chave"]
PROGRAMME_COLUMNS = ["dia", "sessao", "sala", "local", "inicio", "fim", "trabalho", "ordem"]

IDENTITY = """\
# The sample event's identity, UTF-8, one key=value a line.
nome=Congresso Brasileiro de Agroecologia e Ambiente
edicao=7
sigla=VII CBAA
cidade=Santa Aurora
local=Santa Aurora (RS)
inicio=2011-10-18
fim=2011-10-21
organizadores=ABAA - Associação Brasileira de Agroecologia; UFVS - Universidade Federal do Vale Sereno
patrocinadores=FAPEV - Fundação de Amparo à Pesquisa do Vale; Semente Viva - Cooperativa Agroindustrial; Instituto Raiz - Pesquisa e Extensão Rural
lema=Saberes que cultivam o futuro
"""


def spreadsheet(header, rows):
    """A CSV file as a spreadsheet in Portuguese saves it: Windows-1252, ";" between the fields,
    quotes where a field needs them, CRLF."""
    out = io.StringIO()
    csv.writer(out, delimiter=";", lineterminator="\r\n").writerows([header] + rows)
    return out.getvalue().encode("cp1252")


PARTICLES = {"da", "de", "do", "dos", "das", "e"}


def as_written(name):
    """A name as an organiser types it: "MARIA DA SILVA D'ÁVILA" is "Maria da Silva D'Ávila"."""
    return " ".join(w.lower() if w.lower() in PARTICLES else w.title() for w in name.split(" "))


def papers_csv(event):
    return spreadsheet(PAPER_COLUMNS, [
        [p.id, p.title, AUTHOR_SEPARATOR.join(as_written(a.name) for a in p.authors),
         CATEGORIES[p.category][0], FORMATS[p.format], p.status, p.abstract, p.keywords]
        for p in event.papers])


def programme_csv(event):
    rooms = dict(ROOMS)
    rows = []
    for s in event.sessions:
        day = f"{FIRST_DAY + datetime.timedelta(days=s.day):%d/%m/%Y}"
        where = [day, s.name, s.room, rooms[s.room], s.start, s.end]
        rows += [where + [p.id, position] for position, p in s.papers] or [where + ["", ""]]
    return spreadsheet(PROGRAMME_COLUMNS, rows)


# --- Full papers -----------------------------------------------------------------------------------

FULL_PAPERS_FOLDER = HERE / "pdf"
FULL_PAPER_COUNT = 4

# Sections every full paper adds to its abstract; some of their words are in no abstract, so the
# free search finds those papers through their full text alone.
FULL_PAPER_SECTIONS = [
    ("Introdução", "A pesquisa participativa aproxima o conhecimento científico do saber dos agricultores. "
                   "Este trabalho descreve o problema, a área de estudo e as hipóteses que orientaram o ensaio, "
                   "conduzido em parceria com as famílias agricultoras da região."),
    ("Material e métodos", "O delineamento experimental foi em blocos casualizados, com quatro repetições. Os dados "
                           "foram submetidos à análise de variância e as médias comparadas pelo teste de Tukey a 5 % "
                           "de probabilidade. As coletas de campo seguiram o calendário agrícola local."),
    ("Resultados e discussão", "Os tratamentos diferiram entre si nas variáveis avaliadas. A interação entre manejo "
                               "e época de coleta foi significativa, o que indica a importância de acompanhar o "
                               "sistema ao longo de mais de um ciclo produtivo."),
    ("Conclusões", "O manejo de base agroecológica mostrou-se viável nas condições estudadas e merece ser "
                   "acompanhado por mais safras, com a participação das famílias agricultoras."),
    ("Referências", "ALTIERI, M. Agroecologia: bases científicas para uma agricultura sustentável. Guaíba: "
                    "Agropecuária, 2002. GLIESSMAN, S. R. Agroecologia: processos ecológicos em agricultura "
                    "sustentável. Porto Alegre: Editora da Universidade, 2000."),
]


def pdf_text(text):
    """A PDF string literal in WinAnsi (Windows-1252), as the standard fonts read it."""
    raw = text.encode("cp1252")
    return b"(" + raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


def pdf_document(pages):
    """A PDF of A4 pages, each a list of (font size, bold, text) lines, in the standard Helvetica."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None,
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"]
    kids = []
    for lines in pages:
        stream = [b"BT"]
        y = 800
        for size, bold, text in lines:
            y -= size + 4
            stream.append(b"/F%d %d Tf 1 0 0 1 56 %d Tm %s Tj" % (2 if bold else 1, size, y, pdf_text(text)))
        stream.append(b"ET")
        content = b"\n".join(stream)
        objects.append(b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %d 0 R "
                       b"/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>" % (len(objects)))
        kids.append(len(objects))
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


FULL_PAPER_LINES_PER_PAGE = 30


def full_paper_lines(title, authors, abstract, sections=FULL_PAPER_SECTIONS):
    """A paper's lines as full_paper lays them out: title, authors (as written), abstract, then
    the sections."""
    lines = [(8, True, "VII Congresso Brasileiro de Agroecologia e Ambiente - Santa Aurora (RS), 2011"), (8, False, "")]
    lines += [(14, True, line) for line in textwrap.wrap(title, 62)]
    lines += [(10, False, line) for line in textwrap.wrap(authors, 90)]
    lines += [(10, False, ""), (11, True, "Resumo")]
    lines += [(10, False, line) for line in textwrap.wrap(" ".join(abstract.split()), 92)]
    return lines + section_lines(sections)


def section_lines(sections):
    """Each (heading, text) after a blank line, the text wrapped as full_paper wraps it."""
    lines = []
    for heading, text in sections:
        lines += [(10, False, ""), (11, True, heading)]
        lines += [(10, False, line) for line in textwrap.wrap(text, 92)]
    return lines


def paged_document(lines):
    """The lines on A4 pages, FULL_PAPER_LINES_PER_PAGE a page."""
    per_page = FULL_PAPER_LINES_PER_PAGE
    return pdf_document([lines[i:i + per_page] for i in range(0, len(lines), per_page)])


def full_paper(paper):
    """The paper laid out on A4 pages: title, authors, abstract, then the sections."""
    authors = AUTHOR_SEPARATOR.join(as_written(a.name) for a in paper.authors)
    return paged_document(full_paper_lines(paper.title, authors, paper.abstract))


def full_papers(event):
    """pdf/<id>.pdf for the first few shown papers of the programme, by id."""
    shown = sorted((p for p in event.papers if p.status == STATUS_SHOWN), key=lambda p: p.id)
    return {FULL_PAPERS_FOLDER / f"{p.id}.pdf": full_paper(p) for p in shown[:FULL_PAPER_COUNT]}


def write_if_changed(path, content):
    # An unchanged file keeps its time, so the build does not make the program folder again.
    if not path.exists() or path.read_bytes() != content:
        path.write_bytes(content)


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    event = Event()
    write_if_changed(PAPERS_FILE, papers_csv(event))
    write_if_changed(PROGRAMME_FILE, programme_csv(event))
    write_if_changed(IDENTITY_FILE, IDENTITY.encode("utf-8"))
    FULL_PAPERS_FOLDER.mkdir(exist_ok=True)
    for path, content in full_papers(event).items():
        write_if_changed(path, content)


if __name__ == "__main__":
    main(sys.argv)
