# A town of N boxes (awk -v n=N [-v layers=1] -f bench/town.awk): walls
# with a height text at each end, quadrilateral slabs with a base and a
# top, and triangular roofs, in eight colours. With layers=1 they stand on
# four named layers (walls, floors, roofs, and an elevation layer) and take
# their colours eight at a time; the names are UTF-8 here, so pipe through
# iconv to CP932 as the host writes them.
BEGIN {
  printf "hs"; for (i = 0; i < 16; i++) printf " 100"; printf "\r\n"
  printf "hrgb 255 65280 16711680 65535 16776960 16711935 8421504 33023\r\n"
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
      printf "%d %d %d %d\r\n", x, y, x + 2000, y + 500
      printf "cz %d %d 1 0 2400\r\ncz %d %d 1 0 2700\r\n", x, y, x + 2000, y + 500
    } else if (k < 7) {
      printf "sl %d %d %d %d %d %d %d %d\r\n", x, y, x + 900, y, x + 900, y + 700, x, y + 700
      printf "cz %d %d 1 0 300,1200\r\n", x, y
    } else {
      printf "sl %d %d %d %d %d %d\r\n", x, y, x + 800, y, x, y + 800
      printf "cz %d %d 1 0 150\r\n", x, y
    }
  }
}
