"/home/joe/Pictures/fxr.png"
"C:\Pictures\after.jpg"
