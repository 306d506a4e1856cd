# Exchange files for the bench scripts and the consumer checks, in the
# host's form (CR LF), one kind at a time:
#   awk -v kind=KIND [-v n=N] [-v layers=1] -f tests/support/drawing.awk
# town (default)  N boxes: walls with a height text at each end,
#     quadrilateral slabs with a base and a top, and triangular roofs, in
#     eight colours. With layers=1 they stand on four named layers (walls,
#     floors, roofs, and an elevation layer) and take their colours eight at
#     a time; the names are UTF-8 here, so pipe through iconv to CP932 as
#     the host writes them.
# house  an honest house plan of N entities: cylinders (circles with two
#     heights, 96 lines each), walls and slabs, in eight colours.
# careless  what a new user might hand over: about 135 KB of
#     ordinary-looking codes whose radii, sweeps and one-degree steps ask
#     for far more than ten million items (spirals of many turns on circles,
#     arcs of large radii, circular solids and walls swept many times
#     round). N is not used; the same bytes every run.
# buildings  N buildings of what a real town holds, in eight colours:
#     four walls with heights at both ends of each, a slab with a base and
#     a top coded at every corner, a round column, a beam; in a third of
#     them a dome (a globe), in another third a spiral stair.
# walls  N walls of one colour whose coordinates carry digits to the
#     seventh decimal (a compact document at 12 decimals keeps them all).
# Same arguments, same bytes.

function scales(  i) {
  printf "hs"; for (i = 0; i < 16; i++) printf " 100"; printf "\r\n"
}

function eight_colours() {
  printf "hrgb 255 65280 16711680 65535 16776960 16711935 8421504 33023\r\n"
}

# A wall of 2000 by 500 from (x, y), 2400 high at its start, 2700 at its end.
function wall(x, y) {
  printf "%d %d %d %d\r\n", x, y, x + 2000, y + 500
  printf "cz %d %d 1 0 2400\r\ncz %d %d 1 0 2700\r\n", x, y, x + 2000, y + 500
}

# A slab of 900 by 700 from (x, y), from 300 up to 1200.
function slab(x, y) {
  printf "sl %d %d %d %d %d %d %d %d\r\n", x, y, x + 900, y, x + 900, y + 700, x, y + 700
  printf "cz %d %d 1 0 300,1200\r\n", x, y
}

function town(  l, side, i, x, y, k) {
  scales()
  eight_colours()
  if (layers) {
    printf "lg0\r\nlgn1階\r\n"
    for (l = 0; l < 4; l++) printf "ly%d\r\nlyn%s\r\n", l, (l == 0 ? "壁" : l == 1 ? "床" : l == 2 ? "屋根" : "#lh300,外構")
    printf "lt1\r\n"
  } else {
    printf "lg0\r\nly0\r\nlt1\r\n"
  }
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    x = (i % side) * 3000; y = int(i / side) * 3000
    k = i % 8
    if (layers) printf "ly%d\r\nlc%d\r\n", (k < 5 ? 0 : k < 7 ? 1 : 2 + i % 2), 1 + int(i / 8) % 8
    else printf "lc%d\r\n", 1 + i % 8
    if (k < 5) {
      wall(x, y)
    } else if (k < 7) {
      slab(x, y)
    } else {
      printf "sl %d %d %d %d %d %d\r\n", x, y, x + 800, y, x, y + 800
      printf "cz %d %d 1 0 150\r\n", x, y
    }
  }
}

function house(  side, i, x, y, k) {
  scales()
  eight_colours()
  printf "lg0\r\nly0\r\nlt1\r\n"
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    x = (i % side) * 3000; y = int(i / side) * 3000
    printf "lc%d\r\n", 1 + i % 8
    k = i % 6
    if (k == 0 || k == 3) {
      printf "ci %d %d 400\r\ncz %d %d 1 0 0,2400\r\n", x, y, x, y
    } else if (k < 5) {
      wall(x, y)
    } else {
      slab(x, y)
    }
  }
}

function careless(  bytes, i, x, y, r, k, sa, solid, line) {
  srand(20261215)
  scales()
  printf "lg0\r\nly0\r\nlt1\r\n"
  bytes = 0
  for (i = 0; bytes < 135000; i++) {
    x = int(rand() * 200000); y = int(rand() * 200000); r = 5000 + int(rand() * 95000)
    k = i % 4
    if (k == 0) {
      line = sprintf("lc%d\r\nci %d %d %d\r\ncz %d %d 1 0 0,%d,1,0,0,0,0,%d\r\n", 1 + i % 8, x, y, r,
                     x, y, 1000 + int(rand() * 9000), 36000 + int(rand() * 360000))
    } else if (k == 1) {
      sa = int(rand() * 360)
      line = sprintf("lc%d\r\nci %d %d %d %d %d 1 0\r\ncz %d %d 1 0 0,%d,1\r\n", 1 + i % 8, x, y,
                     r, sa, sa + 1 + int(rand() * 358), x, y, 1000 + int(rand() * 9000))
    } else {
      solid = k == 2 ? "sc" : "se"
      line = sprintf("lc%d\r\n%s %d %d %d 1 0 0 %.3f %d\r\ncz %d %d 1 0 0,%d,1\r\n", 1 + i % 8,
                     solid, x, y, r, 100 + rand() * 5000, i % 3 == 0 ? 100 : 0, x, y,
                     500 + int(rand() * 5000))
    }
    printf "%s", line
    bytes += length(line)
  }
}

# A code text at (x, y).
function code(x, y, text) {
  printf "cz %d %d 1 0 %s\r\n", x, y, text
}

function building(i, x, y) {
  printf "lc%d\r\n", 1 + i % 8
  # Walls round 2000 by 1500, 2400 high on one side, 2700 on the other.
  printf "%d %d %d %d\r\n", x, y, x + 2000, y
  printf "%d %d %d %d\r\n", x + 2000, y, x + 2000, y + 1500
  printf "%d %d %d %d\r\n", x + 2000, y + 1500, x, y + 1500
  printf "%d %d %d %d\r\n", x, y + 1500, x, y
  code(x, y, "0,2400"); code(x + 2000, y, "0,2400")
  code(x + 2000, y + 1500, "0,2700"); code(x, y + 1500, "0,2700")
  # The roof slab, its corners at their own heights.
  printf "sl %d %d %d %d %d %d %d %d\r\n", x + 50, y + 50, x + 1950, y + 50, x + 1950, y + 1450,
         x + 50, y + 1450
  code(x + 50, y + 50, "2400,2550"); code(x + 1950, y + 50, "2400,2550")
  code(x + 1950, y + 1450, "2700,2850"); code(x + 50, y + 1450, "2700,2850")
  # A round column under a beam of 300 by 500.
  printf "ci %d %d 120\r\ncz %d %d 1 0 0,2400\r\n", x + 1000, y + 700, x + 1000, y + 700
  printf "%d %d %d %d\r\n", x + 100, y + 760, x + 1900, y + 760
  code(x + 100, y + 760, "2400,300,500d"); code(x + 1900, y + 760, "2400,300,500d")
  if (i % 3 == 0) {
    printf "ci %d %d 600\r\ncz %d %d 1 0 2850,90,g\r\n", x + 1000, y + 1000, x + 1000, y + 1000
  } else if (i % 3 == 1) {
    printf "ci %d %d 60\r\ncz %d %d 1 0 0,2700,15,0,0,0,0,720,500\r\n", x + 400, y + 1100,
           x + 400, y + 1100
  }
}

function buildings(  side, i) {
  scales()
  eight_colours()
  printf "lg0\r\nly0\r\nlt1\r\n"
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) building(i, (i % side) * 3000, int(i / side) * 3000)
}

function walls(  side, i, x, y) {
  scales()
  printf "lg0\r\nly0\r\nlc1\r\nlt1\r\n"
  side = int(sqrt(n)) + 1
  for (i = 0; i < n; i++) {
    x = (i % side) * 3000 + 0.1234567; y = int(i / side) * 3000 + 0.4567891
    printf "%.7f %.7f %.7f %.7f\r\n", x, y, x + 2000, y + 500
    printf "cz %.7f %.7f 1 0 2400.1234567\r\ncz %.7f %.7f 1 0 2700.7654321\r\n", x, y, x + 2000, y + 500
  }
}

BEGIN {
  if (kind == "" || kind == "town") town()
  else if (kind == "house") house()
  else if (kind == "careless") careless()
  else if (kind == "walls") walls()
  else if (kind == "buildings") buildings()
  else { print "drawing.awk: no kind \"" kind "\" (town, house, careless, walls, buildings)" >"/dev/stderr"; exit 2 }
}
